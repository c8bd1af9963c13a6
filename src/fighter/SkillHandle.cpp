/*
 * Runs the spin skill from trigger to finish. A click passes through OnSkillClick and
 * OnUseSkill_Click to UseSkill, which checks the fighter, changes its state and starts separate
 * timers: the hit box coroutine, the optional effect coroutine and the turn tween. Completion of
 * the tween calls SkillRotate_Callback, which takes the state changes back, so a change added to
 * UseSkill needs its counterpart there. The spent mana is not returned.
 */
#include "fighter/SkillHandle.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/Movement.h"
#include "fighter/PowerUpHandle.h"
#include "fighter/RagdollController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/EulerAngles.h"
#include "platform/tween/Tweens.h"

namespace ka {

namespace {
constexpr int kSkillParameter = engine::animatorHash("Skill");
} // namespace

void SkillHandle::Start() {
    InitUI();
}

void SkillHandle::InitUI() {
    if (IsPlayer()) {
        EventDispatcherExtension::RegisterListener(this, EventID::SkillClick,
                                                   EventListener(this, &SkillHandle::OnSkillClick));
    }
}

void SkillHandle::OnUseSkill_Click() {
    if (IsPlayer()) {
        UseSkill();
    }
}

void SkillHandle::UseSkill() {
    RagdollController* fighter = m_Controller.get();
    if (fighter == nullptr || fighter->m_Mana < fighter->m_MaxMana || fighter->isDeath ||
        fighter->IsStuning()) {
        return;
    }
    fighter->SetIsUsingSkill(true);
    // Added here and subtracted in SkillRotate_Callback instead of saving the old value, so other
    // changes to the force during the spin survive. skillForceBonus must not change in between.
    fighter->m_ForceAttack += skillForceBonus;
    if (!IsPlayer() && m_Move) {
        m_Move->CanMove = false;
    }
    if (m_Anim) {
        m_Anim->setBool(kSkillParameter, true);
    }
    if (m_AutoAttack) {
        m_AutoAttack->setActive(false);
    }
    if (m_powerUp) {
        m_powerUp->ActiveTrail(true);
    }
    // Spends one full bar: 100 of 100 leaves 0, and 105 would leave 5. The mana check above then
    // turns calls away until the bar is full again.
    fighter->SetMana(fighter->m_Mana - fighter->m_MaxMana);
    // With the defaults the colliders open at 0.5 s and close 1.0 - 0.5 = 0.5 s later, at 1.0 s,
    // while the turn runs from 0.5 s to 1.5 s.
    startCoroutine(c_EnableHitAttack(hitBoxDelay, duration - hitBoxEndEarly));
    if (vfx) {
        // vfxDelay has to stay below delay + duration, 1.5 s by default, or the effect comes on
        // after the callback has switched it off.
        startCoroutine(c_VfxDelay());
    }
    if (rootJoint) {
        engine::Ref<SkillHandle> self(this);
        // The turn drives the joint's yaw target rather than the body itself: the root stays a
        // physical body, so the player's fighter walks on while it spins and hits still push it.
        engine::Tweens::to([self] { return self ? self->FacingYaw() : 0.0f; },
                           [self](float yaw) {
                               if (self) {
                                   self->SetTurnTarget(yaw);
                               }
                           },
                           targetRotate, duration)
            .setDelay(delay)
            .setEase(ease)
            .onComplete([self] {
                if (self) {
                    self->SkillRotate_Callback();
                }
            });
    }
}

void SkillHandle::SkillRotate_Callback() {
    if (vfx) {
        vfx->setActive(false);
    }
    if (m_Anim) {
        m_Anim->setBool(kSkillParameter, false);
    }
    if (!IsPlayer() && m_Move) {
        m_Move->CanMove = true;
    }
    RagdollController* fighter = m_Controller.get();
    if (fighter != nullptr) {
        fighter->ActiveAttackCollider(false);
    }
    if (m_AutoAttack) {
        m_AutoAttack->setActive(true);
    }
    if (fighter != nullptr) {
        fighter->SetIsUsingSkill(false);
    }
    if (m_powerUp) {
        m_powerUp->ActiveTrail(false);
    }
    if (fighter != nullptr) {
        fighter->m_ForceAttack -= skillForceBonus;
    }
}

engine::Coroutine SkillHandle::c_EnableHitAttack(float openAfter, float openFor) {
    co_await engine::WaitForSeconds{openAfter};
    if (m_Controller) {
        m_Controller->ActiveAttackCollider(true);
    }
    co_await engine::WaitForSeconds{openFor};
    if (m_Controller) {
        m_Controller->ActiveAttackCollider(false);
    }
}

engine::Coroutine SkillHandle::c_VfxDelay() {
    co_await engine::WaitForSeconds{vfxDelay};
    if (vfx) {
        vfx->setActive(true);
    }
}

float SkillHandle::FacingYaw() const {
    return rootJoint ? engine::eulerAnglesOf(rootJoint->transform().rotation()).y : 0.0f;
}

// A rotation holds no turn count, so -360 and 0 give the same target; the full spin comes from the
// tween stepping through the yaws between.
void SkillHandle::SetTurnTarget(float yawDegrees) {
    if (rootJoint) {
        // The joint turns its body by the inverse of its target.
        rootJoint->targetRotation = glm::angleAxis(-yawDegrees * engine::kDegToRad, engine::kUp);
    }
}

bool SkillHandle::IsPlayer() const {
    return m_Move && m_Move->m_IsPlayer;
}

void SkillHandle::OnSkillClick(engine::Component* /*sender*/, const EventPayload& /*payload*/) {
    OnUseSkill_Click();
}

} // namespace ka
