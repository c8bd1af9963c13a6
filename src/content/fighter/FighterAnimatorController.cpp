#include "content/fighter/FighterAnimatorController.h"

#include "content/fighter/FighterClips.h"

namespace ka::content {

std::shared_ptr<engine::AnimatorController> buildFighterController() {
    const FighterClips& clips = fighterClips();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->addBool(kWalkParameter);
    controller->addBool(kAttackParameter);
    controller->addInt(kAttackTypeParameter);
    controller->addFloat(kSpeedFactorParameter, 1.0f);
    controller->addBool(kSkillParameter);

    controller->addState(kIdleState, clips.idle);
    controller->addState(kWalkState, clips.walk);
    controller->addState(kAttackSelectState, clips.attackReady).setSpeedParameter(kSpeedFactorParameter);
    for (std::size_t i = 0; i < kAttackStates.size(); ++i) {
        controller->addState(kAttackStates[i], clips.attacks[i]).setSpeedParameter(kSpeedFactorParameter);
    }
    controller->addState(kSkillState, clips.skill);
    controller->setEntryState(kIdleState);

    // The spin overrides everything, even a swing half-way through: the skill opens the weapon itself.
    controller->addAnyStateTransition(kSkillState).ifTrue(kSkillParameter).duration(0.1f);
    controller->addTransition(kSkillState, kIdleState).ifFalse(kSkillParameter).duration(0.15f);

    // Attacking wins over walking: a fighter in reach of an enemy swings even while it walks.
    for (const char* locomotion : {kIdleState, kWalkState}) {
        controller->addTransition(locomotion, kAttackSelectState).ifTrue(kAttackParameter).duration(0.08f);
    }
    controller->addTransition(kIdleState, kWalkState).ifTrue(kWalkParameter).duration(0.12f);
    controller->addTransition(kWalkState, kIdleState).ifFalse(kWalkParameter).duration(0.15f);

    controller->addTransition(kAttackSelectState, kIdleState).ifFalse(kAttackParameter).duration(0.1f);
    for (std::size_t i = 0; i < kAttackStates.size(); ++i) {
        controller->addTransition(kAttackSelectState, kAttackStates[i])
            .ifEquals(kAttackTypeParameter, static_cast<int>(i))
            .duration(0.05f);
    }
    // A variant number the clips do not have still swings rather than freezing in the guard stance.
    controller->addTransition(kAttackSelectState, kAttackStates[0]).duration(0.05f);

    // A started swing plays to its end whatever "Walk" and "Attack" do, so the hit window it opened
    // closes again; only the spin cuts in.
    for (const char* swing : kAttackStates) {
        controller->addTransition(swing, kAttackSelectState)
            .ifTrue(kAttackParameter)
            .exitTime(1.0f)
            .duration(0.05f);
        controller->addTransition(swing, kWalkState).ifTrue(kWalkParameter).exitTime(1.0f).duration(0.12f);
        controller->addTransition(swing, kIdleState).exitTime(1.0f).duration(0.12f);
    }
    return controller;
}

} // namespace ka::content
