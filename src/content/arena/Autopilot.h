#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Joystick.h"

namespace ka {
class RagdollController;
}

namespace ka::content {

// Steers the player's fighter the way a simple player would: the joystick points at the nearest
// enemy until it is within reach, and the skill is pressed whenever the bar is full. It writes only
// what a player could (the joystick override and the SkillClick announcement), so the fighter plays
// by the same rules as with a thumb on the screen.
class Autopilot : public engine::Component {
    KA_COMPONENT(Autopilot)
public:
    engine::Ref<RagdollController> fighter;
    engine::Ref<engine::Joystick> joystick;
    // Closer than this (metres, hips to hips) the fighter stands and lets its reach start the swings.
    float closeEnough = 1.3f;

    // Points the joystick and presses the skill for this frame; lets go once the fighter is dead.
    void Update() override;
};

} // namespace ka::content
