/*
 * Keeps reusable copies of one template in two lists, ready and in use, with m_CurrentSize
 * counting both against the maximum. The constructor fills the ready list; GetObject moves a copy
 * to the in-use list, making or reusing one when none is ready, and TryPoolObject moves it back.
 * Update must be called repeatedly for an idle pool to shrink, one copy per step. Every take
 * restarts the idle period that Update waits for.
 */
#include "core/ObjectPool.h"

#include "core/PoolingManager.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <limits>

namespace ka::Core {
namespace {

constexpr float kShrinkIdleSeconds = 60.0f;
constexpr float kShrinkStepSeconds = 0.5f;

const char* const kNotInitialized = "This pool can not be used, it's not initialized properly!";

} // namespace

ObjectPool::ObjectPool(std::string id, engine::GameObject* prefab, std::int32_t minSize, std::int32_t maxSize,
                       bool autoShrink, float autoReleaseDelay, engine::Transform* parent) {
    if (engine::isNone(prefab)) {
        engine::Log::error("You want to create an object pool for an object that is null!!");
        return;
    }
    // Later copies are made from this inactive one; the pool keeps no reference to prefab itself.
    engine::GameObject* source = engine::GameObject::instantiate(*prefab, parent);
    source->setActive(false);
    m_Template = source;
    m_Parent = parent;
    m_Id = std::move(id);
    // A negative minimum would start the count below zero and let the pool outgrow its maximum.
    m_MinSize = std::max(minSize, 0);
    // This relies on the minimum already being clamped: a minimum of 5 with a maximum of 3 gives 5
    // and 5, and -2 with -1 gives 0 and 0.
    m_MaxSize = std::max(maxSize, m_MinSize);
    m_CurrentSize = m_MinSize;
    m_AvailableObjects.reserve(static_cast<std::size_t>(m_MaxSize));
    m_InUseObjects.reserve(static_cast<std::size_t>(m_MaxSize));
    for (std::int32_t i = 0; i < m_MinSize; ++i) {
        PoolableObject* copy = CreateNewObject(m_Template.get(), m_Parent.get(), m_Id);
        copy->gameObject().setActive(false);
        m_AvailableObjects.push_back(copy);
    }
    m_AutoReleaseDelay = autoReleaseDelay;
    m_AutoShrink = autoShrink;
    m_Initialized = true;
}

PoolableObject* ObjectPool::CreateNewObject(engine::GameObject* prefab, engine::Transform* parent,
                                            const std::string& poolId) {
    if (engine::isNone(prefab)) {
        return nullptr;
    }
    engine::GameObject* object = engine::GameObject::instantiate(*prefab, parent);
    PoolableObject* copy = object->getComponent<PoolableObject>();
    // A prefab that already carries the component keeps its own; a second one is not added. Init
    // then stamps the id that TryPoolObject compares.
    if (copy == nullptr) {
        copy = object->addComponent<PoolableObject>();
    }
    copy->Init(poolId);
    return copy;
}

void ObjectPool::DropDestroyedCopies() {
    const auto destroyed = [](const engine::Ref<PoolableObject>& copy) { return copy == nullptr; };
    const std::size_t gone =
        std::erase_if(m_AvailableObjects, destroyed) + std::erase_if(m_InUseObjects, destroyed);
    // With a maximum of 3, all in use and one destroyed elsewhere, the count drops from 3 to 2, so
    // the next take makes a new copy instead of reusing one.
    m_CurrentSize -= static_cast<std::int32_t>(gone);
}

PoolableObject* ObjectPool::GetObject() {
    if (!m_Initialized) {
        engine::Log::error(kNotInitialized);
        return nullptr;
    }
    // This must run before a branch is chosen, because the branches rely on live entries and a
    // correct count.
    DropDestroyedCopies();
    PoolableObject* copy = nullptr;
    if (!m_AvailableObjects.empty()) {
        copy = m_AvailableObjects.back().get();
        m_AvailableObjects.pop_back();
        m_InUseObjects.push_back(copy);
    } else if (m_CurrentSize < m_MaxSize) {
        copy = CreateNewObject(m_Template.get(), m_Parent.get(), m_Id);
        // CreateNewObject returns null when the template is gone; counting only real copies keeps
        // m_CurrentSize in step with the lists.
        if (copy != nullptr) {
            m_CurrentSize++;
            m_InUseObjects.push_back(copy);
        }
    } else if (!m_InUseObjects.empty()) {
        // Exhausted: hand out the copy in use longest, and keep the list's two ends alternating.
        copy = m_InUseObjects.front().get();
        // With A, B, C in use, A is handed out and the list becomes C, B, A. Another take with
        // nothing returned hands out C and restores A, B, C.
        m_InUseObjects.front() = m_InUseObjects.back();
        m_InUseObjects.back() = copy;
    }
    if (copy == nullptr) {
        // A pool whose maximum is 0, or whose source copy was destroyed, has nothing to hand out.
        engine::Log::error("This pool has no object to hand out!");
        return nullptr;
    }
    m_LastObjectGetTime = engine::Time::time();
    // Activation comes first, so OnUse runs on an active object.
    copy->gameObject().setActive(true);
    copy->OnUse();
    // An infinite delay means no automatic return, while a delay of 0 still queues one. Without a
    // PoolingManager nothing is queued and the user has to return the copy.
    if (m_AutoReleaseDelay != std::numeric_limits<float>::infinity()) {
        if (PoolingManager* manager = PoolingManager::Instance()) {
            manager->QueueObjectRelease(copy, m_AutoReleaseDelay);
        }
    }
    return copy;
}

bool ObjectPool::TryPoolObject(PoolableObject* obj) {
    if (!m_Initialized) {
        engine::Log::error(kNotInitialized);
        return false;
    }
    if (engine::isNone(obj)) {
        engine::Log::error("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != m_Id) {
        engine::Log::error("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    // A copy handed out again by reuse can have two returns queued; taking it back twice would put it
    // in the list twice and later hand one copy to two users.
    if (std::find(m_AvailableObjects.begin(), m_AvailableObjects.end(), obj) != m_AvailableObjects.end()) {
        return false;
    }
    if (auto found = std::find(m_InUseObjects.begin(), m_InUseObjects.end(), obj);
        found != m_InUseObjects.end()) {
        m_InUseObjects.erase(found);
    }
    // The copy is listed as ready before OnReleased runs, so a callback that returns it again is
    // turned away by the check above.
    m_AvailableObjects.push_back(obj);
    obj->OnReleased();
    obj->transform().setParent(m_Parent.get());
    obj->gameObject().setActive(false);
    return true;
}

void ObjectPool::Update() {
    const float now = engine::Time::time();
    // The floor is compared with the ready copies alone: with a minimum of 2, a pool with 2 ready
    // and 6 in use does not shrink. After a last take at 100 seconds, shrinking starts once the
    // time is past 160.
    if (!m_AutoShrink || static_cast<std::int32_t>(m_AvailableObjects.size()) <= m_MinSize ||
        now <= m_LastObjectGetTime + kShrinkIdleSeconds || now <= m_NextShrinkTime) {
        return;
    }
    engine::Ref<PoolableObject> idle = m_AvailableObjects.back();
    m_AvailableObjects.pop_back();
    // An entry destroyed elsewhere needs no destroy call but was still counted, so the count drops
    // either way.
    if (idle != nullptr) {
        engine::GameObject::destroy(&idle->gameObject());
    }
    m_NextShrinkTime = now + kShrinkStepSeconds;
    m_CurrentSize--;
}

} // namespace ka::Core
