#pragma once

#include "content/fighter/FighterBones.h"
#include "content/fighter/FighterSkeleton.h"
#include "fighter/CopyLimb.h"
#include "fighter/RagdollPart.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <vector>

namespace ka::content {

// One physical limb and what drives it.
struct FighterLimb {
    FighterBone bone = FighterBone::Hips;
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    // The limb's solid shape (for the hips, on the child object "HipsShape").
    engine::Collider* collider = nullptr;
    // To the parent limb; the hips' joint holds them to the world.
    engine::ConfigurableJoint* joint = nullptr;
    // Only on the limbs that carry one (spine and head).
    engine::ConstantForce* constantForce = nullptr;
    RagdollPart* part = nullptr;
    // Null on the hips, whose turn belongs to locomotion.
    CopyLimb* copyLimb = nullptr;
    // The skeleton's bone it follows; null on the hips.
    engine::Transform* targetBone = nullptr;
};

// The physical body of one fighter: eleven driven limbs, each a Rigidbody, a collider, a
// ConfigurableJoint to its parent limb, a RagdollPart and (all but the hips) a CopyLimb following
// the skeleton's bone of the same index.
struct FighterRagdoll {
    // The hips: the root body and its joint to the world, with linear motion free and angular drives
    // that hold the hips upright; the joint's target rotation turns the body to a yaw (a rotation about
    // +Y by the opposite of the yaw to face, which is atan2(-x, z) of a walking direction (x, z)).
    engine::Rigidbody* hips = nullptr;
    engine::ConfigurableJoint* hipJoint = nullptr;
    // The hips' solid collider.
    engine::Collider* rootCollider = nullptr;
    // A trigger round the whole body on the hips' own object: what weapons and detectors look for.
    engine::CapsuleCollider* hurtbox = nullptr;
    // Indexed by FighterBone.
    std::array<FighterLimb, kFighterBoneCount> limbs;
    // Every limb's RagdollPart, hips first.
    std::vector<RagdollPart*> ragdollParts;
};

// How high the hips stand above the ground in the standing pose.
float standingHipHeight();

// Builds the limbs with `hips` as the hips' object: it should be inactive (so that the parts capture
// their authored values only once everything is set), unrotated and standing where the hips go. The
// limbs follow `skeleton`; `facingYaw` (degrees, 0 faces +Z, 90 faces +X) is the hip joint's first
// target. Puts `hips` on Layers::Fighter and every limb on Layers::Limb.
FighterRagdoll buildFighterRagdoll(engine::GameObject& hips, const FighterSkeleton& skeleton,
                                   float facingYaw);

} // namespace ka::content
