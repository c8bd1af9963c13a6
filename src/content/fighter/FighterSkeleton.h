#pragma once

#include "content/fighter/FighterBones.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <memory>
#include <vector>

namespace ka::content {

// The animated skeleton of one fighter: plain objects with no body or collider, posed by an Animator
// playing the fighter's state machine. The physical limbs read their bones' local rotations.
struct FighterSkeleton {
    // The animator's object, "Skeleton"; the bones hang below it with the paths of bonePath().
    engine::GameObject* root = nullptr;
    engine::Animator* animator = nullptr;
    // This skeleton's own controller (see buildFighterController).
    std::shared_ptr<engine::AnimatorController> controller;
    // Indexed by FighterBone.
    std::array<engine::Transform*, kFighterBoneCount> bones{};
    // The states a swing is chosen in (the attack selector), for the attack-variant behaviour. An
    // animator copies its states' behaviours when it binds (when its object first wakes): attach
    // them before that, or call animator->rebind() afterwards.
    std::vector<engine::AnimatorState*> attackStates;
};

// Builds the skeleton in its standing pose under `parent` (null: a root object) and starts its animator.
FighterSkeleton buildFighterSkeleton(engine::Transform* parent);

} // namespace ka::content
