/*
 * Maps pool ids to pools and hands copies out and back through them. Requests by prefab derive the
 * id from the prefab and make the pool on first use, while requests by id only look it up. A copy
 * finds its way back through the id it carries, either directly through ReleaseObject or later
 * through the queue, which Update drains into ReleaseObject. The queue is a map keyed by due time,
 * so its first entry is the next one due and no two entries can share a moment.
 */
#include "core/PoolingManager.h"

#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

#include <cmath>
#include <limits>

namespace ka::Core {
namespace {

constexpr std::size_t kInitialPoolCapacity = 50;
constexpr std::int32_t kDefaultMinSize = 10;
constexpr std::int32_t kDefaultMaxSize = 30;
constexpr float kCollisionDelayMin = 0.05f;
constexpr float kCollisionDelayMax = 0.5f;

} // namespace

PoolingManager::PoolingManager() {
    m_Pools.reserve(kInitialPoolCapacity);
}

// Only the Singleton base is copied; the pools and the queue start empty.
PoolingManager::PoolingManager(const PoolingManager& other) : Singleton(other) {
    m_Pools.reserve(kInitialPoolCapacity);
}

PoolingManager::~PoolingManager() = default;

std::string PoolingManager::PoolIdOf(const engine::GameObject& prefab) {
    return std::to_string(prefab.instanceId());
}

ObjectPool& PoolingManager::CreatePool(engine::GameObject* prefab, std::int32_t minSize, std::int32_t maxSize,
                                       bool autoShrink, const std::string& poolId, float autoReleaseDelay) {
    // Prefab requests come through here each time, so the settings passed count only for the
    // first; later ones get the pool as it was made.
    if (ObjectPool* existing = FindPool(poolId)) {
        return *existing;
    }
    auto pool = std::make_unique<ObjectPool>(poolId, prefab, minSize, maxSize, autoShrink, autoReleaseDelay,
                                             &transform());
    // Taken before the move, which leaves `pool` null. The map owns the pool by pointer, so this
    // reference holds even when the map grows.
    ObjectPool& made = *pool;
    m_Pools.emplace(poolId, std::move(pool));
    return made;
}

ObjectPool* PoolingManager::FindPool(const std::string& poolId) {
    auto found = m_Pools.find(poolId);
    return found == m_Pools.end() ? nullptr : found->second.get();
}

PoolableObject* PoolingManager::TakeFromPool(ObjectPool* pool) {
    return pool != nullptr ? pool->GetObject() : nullptr;
}

void PoolingManager::Place(PoolableObject& copy, const engine::Vec3& position, const engine::Quat& rotation) {
    copy.transform().setPositionAndRotation(position, rotation);
}

PoolableObject* PoolingManager::GetObject(engine::GameObject* prefab, const engine::Vec3& position,
                                          const engine::Quat& rotation, engine::Transform* parent,
                                          float autoReleaseDelay) {
    // Must come before PoolIdOf, which dereferences the prefab.
    if (engine::isNone(prefab)) {
        return nullptr;
    }
    ObjectPool& pool =
        CreatePool(prefab, kDefaultMinSize, kDefaultMaxSize, true, PoolIdOf(*prefab), autoReleaseDelay);
    PoolableObject* copy = TakeFromPool(&pool);
    if (copy != nullptr) {
        Place(*copy, position, rotation);
        copy->transform().setParent(parent);
    }
    return copy;
}

PoolableObject* PoolingManager::GetObject(engine::GameObject* prefab, const engine::Vec3& position,
                                          const engine::Quat& rotation) {
    if (engine::isNone(prefab)) {
        return nullptr;
    }
    // The infinite delay is one that QueueObjectRelease drops. It applies only if the pool is made
    // here; an existing pool keeps its own delay.
    ObjectPool& pool = CreatePool(prefab, kDefaultMinSize, kDefaultMaxSize, true, PoolIdOf(*prefab),
                                  std::numeric_limits<float>::infinity());
    PoolableObject* copy = TakeFromPool(&pool);
    if (copy != nullptr) {
        Place(*copy, position, rotation);
    }
    return copy;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, const engine::Vec3& position,
                                          const engine::Quat& rotation, engine::Transform* parent) {
    // An unknown id gives a null pool, which TakeFromPool passes on as a null copy.
    PoolableObject* copy = TakeFromPool(FindPool(poolId));
    if (copy != nullptr) {
        Place(*copy, position, rotation);
        copy->transform().setParent(parent);
    }
    return copy;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, const engine::Vec3& position,
                                          const engine::Quat& rotation) {
    PoolableObject* copy = TakeFromPool(FindPool(poolId));
    if (copy != nullptr) {
        Place(*copy, position, rotation);
    }
    return copy;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId) {
    return TakeFromPool(FindPool(poolId));
}

bool PoolingManager::ReleaseObject(PoolableObject* obj) {
    if (engine::isNone(obj)) {
        return false;
    }
    // Looked up before the queue is touched, so a copy with an unknown pool id keeps its queued
    // entry.
    ObjectPool* pool = FindPool(obj->PoolId());
    if (pool == nullptr) {
        engine::Log::info("key not found: " + obj->PoolId());
        return false;
    }
    // A return still queued belongs to the use that ends here: left queued, it would cut short
    // whatever use the copy is handed out for next.
    std::erase_if(m_ObjectsToRelease, [obj](const auto& entry) { return entry.second == obj; });
    return pool->TryPoolObject(obj);
}

void PoolingManager::QueueObjectRelease(PoolableObject* obj, float delay) {
    float key = engine::Time::time() + delay;
    // An infinite moment never comes, and a NaN key would break the queue's ordering.
    if (!std::isfinite(key)) {
        return;
    }
    // The map would ignore a second entry with the same key, and that copy would never return.
    // With 12.0 taken, a step of 0.2 tries 12.2, and so on until a key is free.
    while (m_ObjectsToRelease.contains(key)) {
        key += engine::Random::range(kCollisionDelayMin, kCollisionDelayMax);
    }
    m_ObjectsToRelease.emplace(key, obj);
}

void PoolingManager::Update() {
    if (m_ObjectsToRelease.empty()) {
        return;
    }
    auto earliest = m_ObjectsToRelease.begin();
    // Strictly later: a copy due at 12.0 stays queued while the time is exactly 12.0. Three due
    // copies need three calls.
    if (engine::Time::time() > earliest->first) {
        // Copied out and erased first, because ReleaseObject erases entries of this same map for
        // the copy and would leave `earliest` dangling.
        engine::Ref<PoolableObject> copy = earliest->second;
        m_ObjectsToRelease.erase(earliest);
        ReleaseObject(copy.get());
    }
}

} // namespace ka::Core
