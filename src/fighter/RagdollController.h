#pragma once

#include "platform/scene/Component.h"

namespace ka {

// The central component of one fighter, on its top-level object. For now it carries only what the
// match manager needs: whether it is the player's fighter.
class RagdollController final : public engine::Component {
    KA_COMPONENT(RagdollController)
public:
    // True only for the player's fighter.
    bool IsPlayer() const { return m_IsPlayer; }
    // Marks the fighter as the player's (or a bot).
    void SetIsPlayer(bool isPlayer) { m_IsPlayer = isPlayer; }

private:
    bool m_IsPlayer = false;
};

} // namespace ka
