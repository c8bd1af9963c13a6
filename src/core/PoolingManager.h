#pragma once

#include "core/CoreSingleton.h"
#include "core/ObjectPool.h"
#include "core/PoolableObject.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace ka::Core {

// The registry of all pools of a scene and the timed-release queue. It must be placed in the scene
// (it is never made on demand); its pools and copies live as long as it does. Returns go through the
// queue, which returns at most one due copy per frame, earliest first; a user that knows when its
// copy is done (a stun's stars) hands it back itself. All times are game time.
class PoolingManager final : public Singleton<PoolingManager> {
    KA_COMPONENT(PoolingManager)
public:
    PoolingManager();
    // A copy starts with no pools: pools own scene objects of the registry they were made by.
    PoolingManager(const PoolingManager& other);
    ~PoolingManager() override;

    // The pool registered under `poolId` (its settings unchanged), else a new pool with these settings
    // under this registry's transform, registered even when building it failed.
    ObjectPool& CreatePool(engine::GameObject* prefab, std::int32_t minSize, std::int32_t maxSize,
                           bool autoShrink, const std::string& poolId, float autoReleaseDelay);
    // A copy from the pool of `prefab` (made with 10 to 30 copies, shrinking, and `autoReleaseDelay`
    // if there is none yet), placed at `position`/`rotation` and moved under `parent` (null: the scene
    // root). None for a null `prefab`.
    PoolableObject* GetObject(engine::GameObject* prefab, const engine::Vec3& position,
                              const engine::Quat& rotation, engine::Transform* parent,
                              float autoReleaseDelay);
    // As above, but a pool made here never auto-releases and the copy keeps its parent.
    PoolableObject* GetObject(engine::GameObject* prefab, const engine::Vec3& position,
                              const engine::Quat& rotation);
    // A copy from the existing pool `poolId`, placed and moved under `parent`; none when no such pool.
    PoolableObject* GetObject(const std::string& poolId, const engine::Vec3& position,
                              const engine::Quat& rotation, engine::Transform* parent);
    // A copy from the existing pool `poolId`, placed; none when no such pool.
    PoolableObject* GetObject(const std::string& poolId, const engine::Vec3& position,
                              const engine::Quat& rotation);
    // A copy from the existing pool `poolId`, not moved; none when no such pool.
    PoolableObject* GetObject(const std::string& poolId);
    // Hands `obj` back to the pool named by its PoolId, dropping any return still queued for it; false
    // for a null copy or an unknown pool.
    bool ReleaseObject(PoolableObject* obj);
    // Schedules ReleaseObject(obj) for now + `delay`; a copy due at the same moment as another is pushed
    // back by 0.05 to 0.5 s until its moment is free. A delay that never comes (infinite, or not a
    // number) queues nothing.
    void QueueObjectRelease(PoolableObject* obj, float delay);
    // Returns the earliest queued copy when its moment has passed.
    void Update() override;

    // The pool registered under `poolId`, or null.
    ObjectPool* FindPool(const std::string& poolId);
    // Number of registered pools.
    int PoolCount() const { return static_cast<int>(m_Pools.size()); }
    // Number of queued returns.
    int QueuedReleaseCount() const { return static_cast<int>(m_ObjectsToRelease.size()); }
    // The id of the pool made for `prefab`: its instance id in decimal.
    static std::string PoolIdOf(const engine::GameObject& prefab);

private:
    PoolableObject* TakeFromPool(ObjectPool* pool);
    static void Place(PoolableObject& copy, const engine::Vec3& position, const engine::Quat& rotation);

    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> m_Pools;
    std::map<float, engine::Ref<PoolableObject>> m_ObjectsToRelease;
};

} // namespace ka::Core
