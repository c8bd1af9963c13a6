#pragma once

#include "core/EventPayload.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"
#include "platform/tween/Ease.h"

namespace engine {
class Animator;
class ConfigurableJoint;
class GameObject;
} // namespace engine

namespace ka {

class Movement;
class PowerUpHandle;
class RagdollController;

// The spin skill: with a full mana bar the fighter winds up for `delay`, then spins about the vertical
// to a yaw of targetRotate over `duration` with its weapon's hit box open and skillForceBonus more
// knock-back, showing the power-up trail and an optional effect. The player fires it with the HUD's
// skill button (SkillClick); bots through AutoUseSkill. Nothing cancels a running skill.
//
// The turn sweeps the yaw target of rootJoint (a joint to the world whose frame at creation faces
// yaw 0), from the yaw its object faces when the turn begins; the body stays physical, so the
// player's fighter walks on at its usual speed while it spins (a bot stands still).
class SkillHandle final : public engine::Component {
    KA_COMPONENT(SkillHandle)
public:
    engine::Ref<engine::ConfigurableJoint> rootJoint;
    engine::Ref<engine::Animator> m_Anim;
    engine::Ref<Movement> m_Move;
    engine::Ref<RagdollController> m_Controller;
    engine::Ref<engine::GameObject> m_AutoAttack;
    engine::Ref<PowerUpHandle> m_powerUp;
    engine::Ref<engine::GameObject> vfx;
    float targetRotate = -360.0f;
    float delay = 0.5f;
    float duration = 1.0f;
    float skillForceBonus = 150.0f;
    float hitBoxDelay = 0.5f;
    float hitBoxEndEarly = 0.5f;
    engine::Ease ease = engine::Ease::Unset;
    float vfxDelay = 0.0f;

    // InitUI().
    void Start() override;

    // On the player's fighter, subscribes OnUseSkill_Click to SkillClick (never removed).
    void InitUI();
    // UseSkill() on the player's fighter.
    void OnUseSkill_Click();
    // Starts the skill when the bar is full and the fighter is neither dead nor stunned.
    void UseSkill();
    // Ends the skill when the turn completes: undoes every change UseSkill made.
    void SkillRotate_Callback();
    // Opens the weapon colliders after `openAfter` seconds and closes them `openFor` seconds later.
    engine::Coroutine c_EnableHitAttack(float openAfter, float openFor);
    // Switches the effect on after vfxDelay seconds.
    engine::Coroutine c_VfxDelay();

private:
    // The yaw the root joint's object faces now, in degrees in [0, 360).
    float FacingYaw() const;
    // Aims the root joint's drives at a facing of `yawDegrees` about the vertical.
    void SetTurnTarget(float yawDegrees);
    bool IsPlayer() const;
    void OnSkillClick(engine::Component* sender, const EventPayload& payload);
};

} // namespace ka
