#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
}

namespace ka {

// One kill-streak tier of a fighter, on an object below its tier parent: from KillAmount kills on it
// may come into force, showing Vfx and adding ForceBonus to the fighter's knock-back.
class KillEffect final : public engine::Component {
    KA_COMPONENT(KillEffect)
public:
    int KillAmount = 0;
    engine::Ref<engine::GameObject> Vfx;
    engine::Ref<engine::GameObject> Trail;
    float ForceBonus = 0.0f;
    // The tier is in force now.
    bool IsUse = false;
};

} // namespace ka
