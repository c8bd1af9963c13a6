#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace ka {

class KillEffect;
class RagdollController;

// A fighter's kill-streak power-ups. On every kill credit the last tier (in list order) whose kill count
// the fighter has reached comes into force, replacing the previous one: at most one tier's bonus is
// ever added to the fighter's knock-back. The tier's trail can be shown only during the spin skill.
class PowerUpHandle final : public engine::Component {
    KA_COMPONENT(PowerUpHandle)
public:
    engine::Ref<RagdollController> m_Controller;
    engine::Ref<engine::GameObject> killEffectParent;
    // When true this component never switches trails; they stay as the scene has them.
    bool isAlwayTrail = true;
    std::vector<engine::Ref<KillEffect>> Effects;
    engine::Ref<KillEffect> currentEffect;

    // Appends every KillEffect on killEffectParent and below, inactive ones included, in hierarchy order.
    void Awake() override;

    // Takes the tier in force out, then puts in force the last tier with KillAmount <= killAmount.
    void PowerUp(int killAmount);
    // Shows or hides the current tier's trail, unless isAlwayTrail.
    void ActiveTrail(bool active);
};

} // namespace ka
