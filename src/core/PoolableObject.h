#pragma once

#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace ka::Core {

// The component every pooled copy carries: the id of the pool it belongs to and the calls configured
// on the template for when the copy is handed out and handed back. The calls receive the copy itself,
// so a call configured on the template acts on whichever copy it runs for.
class PoolableObject final : public engine::Component {
    KA_COMPONENT(PoolableObject)
public:
    using Callback = std::function<void(PoolableObject& copy)>;

    // Called when the copy goes back to its pool.
    std::vector<Callback> OnReleasedEvent;
    // Called when the copy is handed out.
    std::vector<Callback> OnUseEvent;

    // Stamps the copy with its pool's id once; a second stamp logs an error and keeps the first id.
    void Init(std::string poolId);
    // Runs OnUseEvent.
    void OnUse();
    // Runs OnReleasedEvent.
    void OnReleased();
    // Id of the pool the copy belongs to; empty before Init.
    const std::string& PoolId() const { return m_PoolId; }

private:
    bool m_Initialized = false;
    std::string m_PoolId;
};

} // namespace ka::Core
