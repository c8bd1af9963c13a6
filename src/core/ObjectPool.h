#pragma once

#include "core/PoolableObject.h"
#include "platform/scene/GameObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ka::Core {

// One pool of copies of one template. Copies are made up front, handed out most-recently-returned
// first, and once the pool has made its maximum a copy still in use is handed out again. Failures are
// logged and answered with none or false.
class ObjectPool {
public:
    // Builds the pool: a private inactive copy of `prefab` under `parent` as the source of all copies,
    // and `minSize` inactive copies ready for use. A null `prefab` logs an error and leaves the pool
    // unusable. A negative minimum counts as 0; the maximum is never below the minimum.
    ObjectPool(std::string id, engine::GameObject* prefab, std::int32_t minSize, std::int32_t maxSize,
               bool autoShrink, float autoReleaseDelay, engine::Transform* parent);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The pool's id, also stamped on every copy.
    const std::string& Id() const { return m_Id; }

    // Hands out an active copy (its OnUseEvent has run) and, when the pool auto-releases, queues its
    // return with the pool registry. None when the pool is unusable or has no copy at all.
    PoolableObject* GetObject();
    // Takes `obj` back: inactive, under the pool's parent, ready for the next GetObject. False (with an
    // error) for an unusable pool, a null copy or a copy of another pool; false without an error for a
    // copy that is already back.
    bool TryPoolObject(PoolableObject* obj);
    // The shrink step: after a minute without any take, destroys one idle copy every half second down
    // to the minimum (only when the pool may shrink).
    void Update();
    // A copy of `prefab` under `parent` stamped with `poolId`; none for a null `prefab`.
    static PoolableObject* CreateNewObject(engine::GameObject* prefab, engine::Transform* parent,
                                           const std::string& poolId);

    // True once built with a template.
    bool IsInitialized() const { return m_Initialized; }
    // Copies made at once, and the floor for shrinking.
    std::int32_t MinSize() const { return m_MinSize; }
    // Most copies the pool ever makes.
    std::int32_t MaxSize() const { return m_MaxSize; }
    // Copies made and not destroyed.
    std::int32_t CurrentSize() const { return m_CurrentSize; }
    // Copies ready for use.
    int AvailableCount() const { return static_cast<int>(m_AvailableObjects.size()); }
    // Copies handed out and not yet returned.
    int InUseCount() const { return static_cast<int>(m_InUseObjects.size()); }

private:
    // Forgets copies that something else destroyed, so that they are neither handed out nor counted.
    void DropDestroyedCopies();

    engine::Ref<engine::GameObject> m_Template;
    engine::Ref<engine::Transform> m_Parent;
    std::string m_Id;
    std::vector<engine::Ref<PoolableObject>> m_AvailableObjects;
    std::vector<engine::Ref<PoolableObject>> m_InUseObjects;
    std::int32_t m_MinSize = 0;
    std::int32_t m_MaxSize = 0;
    std::int32_t m_CurrentSize = 0;
    bool m_Initialized = false;
    float m_LastObjectGetTime = 0.0f;
    bool m_AutoShrink = false;
    float m_NextShrinkTime = 0.0f;
    float m_AutoReleaseDelay = 0.0f;
};

} // namespace ka::Core
