#pragma once

#include "platform/animation/AnimatorController.h"

#include <array>
#include <memory>

namespace ka::content {

// Parameters of the fighter's state machine.
inline constexpr const char* kWalkParameter = "Walk";
inline constexpr const char* kAttackParameter = "Attack";
inline constexpr const char* kAttackTypeParameter = "AttackType";
inline constexpr const char* kSpeedFactorParameter = "SpeedFactor";
inline constexpr const char* kSkillParameter = "Skill";

// States of the fighter's state machine.
inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kWalkState = "Walk";
// Entered whenever a swing is about to start; a behaviour on it picks the variant by writing
// "AttackType", which the transitions out of it read.
inline constexpr const char* kAttackSelectState = "Attack";
inline constexpr std::array<const char*, 3> kAttackStates{"Attack0", "Attack1", "Attack2"};
inline constexpr const char* kSkillState = "Skill";

// A fresh controller for the fighter clips:
// - "Idle" (entry) and "Walk" follow the bool "Walk";
// - the bool "Attack" leads from either into "Attack", the selector, and from there to "Attack0",
//   "Attack1" or "Attack2" by "AttackType" (anything else plays "Attack0"); a swing always plays to
//   its end, then starts the next swing through the selector while "Attack" holds, else returns to
//   walking or standing;
// - the bool "Skill" leads from any state to "Skill" and back to "Idle" when it clears;
// - the selector and the swings play at the float "SpeedFactor" (default 1), the attack speed.
// Each call builds a new controller (the clips are shared), so behaviours attached to its states
// belong to the fighters that play this controller only.
std::shared_ptr<engine::AnimatorController> buildFighterController();

} // namespace ka::content
