#pragma once

#include "core/EffectInfo.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
class Transform;
} // namespace engine

namespace ka {

class RagdollController;

// The weapon's hit box, on the weapon's trigger volume. Every body entering it gets the hit rule: the
// attacker's per-target cooldown, a hit effect and sound, a short freeze of the target, damage with
// kill credit, the hit statistics, a launch of a stunned target, mana for the attacker and a
// knock-back impulse away from the attacker's hip. A dead fighter's weapon hits nobody.
class HitAttack final : public engine::Component {
    KA_COMPONENT(HitAttack)
public:
    engine::Ref<engine::GameObject> parent;
    engine::Ref<RagdollController> m_Controller;
    engine::Ref<engine::Transform> hip;
    std::vector<Core::EffectInfo> m_HitVFXs;

    // The hit rule for the body that entered.
    void OnTriggerEnter(engine::Collider& other) override;

    // Takes a pooled copy of `effectTemplate` at `position`, unrotated.
    void SpawnEffect(engine::GameObject* effectTemplate, const engine::Vec3& position);
    // The unit vector from the hip to `target`; zero when they are no more than 1e-5 apart.
    engine::Vec3 CalcForceDirection(const engine::Transform& target) const;
};

} // namespace ka
