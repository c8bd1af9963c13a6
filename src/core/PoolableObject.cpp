/*
 * Holds the pool id that PoolingManager uses to find a copy's way back, fixed by the first Init,
 * and runs the configured calls in list order.
 */
#include "core/PoolableObject.h"

#include "platform/log/Log.h"

namespace ka::Core {

void PoolableObject::Init(std::string poolId) {
    if (m_Initialized) {
        engine::Log::error(
            "You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    m_PoolId = std::move(poolId);
    m_Initialized = true;
}

void PoolableObject::OnUse() {
    for (const Callback& call : OnUseEvent) {
        call(*this);
    }
}

void PoolableObject::OnReleased() {
    for (const Callback& call : OnReleasedEvent) {
        call(*this);
    }
}

} // namespace ka::Core
