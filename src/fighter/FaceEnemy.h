#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class Transform;
}

namespace ka {

class AutoAttack;
class Movement;

// Turns a fighter that stands with an enemy in reach to face the nearest one. The reach is wider
// than the swing: it reaches behind and beside the hips, so a fighter that arrived beside its enemy,
// or was knocked round, would otherwise swing at the air until somebody walked again. Walking always
// wins (the player's stick, a bot's steering), and a fighter that cannot move, is stunned, spins or
// is dead is left as it is.
class FaceEnemy final : public engine::Component {
    KA_COMPONENT(FaceEnemy)
public:
    // The reach detector whose bodies are the enemies in reach.
    engine::Ref<AutoAttack> m_Reach;
    // The fighter's locomotion, which holds the hip joint and whether it walks.
    engine::Ref<Movement> m_Movement;

    // Aims the hips at the nearest enemy in reach while the fighter stands.
    void Update() override;
    // The nearest living fighter's body among the reach's bodies; null when none.
    const engine::Transform* NearestInReach() const;
};

} // namespace ka
