#include "content/fighter/FighterRagdoll.h"

#include "content/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace ka::content {

namespace {

using engine::GameObject;
using engine::JointDrive;
using engine::JointMotion;
using engine::Transform;
using engine::Vec3;
using B = FighterBone;

enum class Shape { Capsule, Box, Sphere };

// How one limb is authored. Shapes are placed from the limb's joint, which is the limb's origin;
// the standing body has every limb unrotated, so joint limits and drive targets are measured from
// the standing pose.
struct LimbAuthoring {
    FighterBone bone;
    float mass;
    Shape shape;
    // Capsule: radius and full height (along X for the hips, Y otherwise); box: edge lengths;
    // sphere: radius in x.
    Vec3 size;
    Vec3 centre;
    // Both angular drives (X swings fore and aft, Y/Z twist and swing sideways).
    JointDrive drive;
    JointMotion angularX;
    JointMotion angularY;
    JointMotion angularZ;
    float lowX = 0.0f;
    float highX = 0.0f;
    float limitY = 0.0f;
    float limitZ = 0.0f;
    // An upward push while active and what replaces it while limp; only where `force` is nonzero.
    Vec3 force{0.0f};
    Vec3 limpForce{0.0f};
    // Position spring of both drives while limp.
    float resetValue;
};

constexpr JointMotion kFree = JointMotion::Free;
constexpr JointMotion kLimited = JointMotion::Limited;
constexpr JointMotion kLocked = JointMotion::Locked;

// Masses: about 24 kg in all, heaviest at the hips and chest, so that a knock-back on the root moves
// the whole body and the legs swing freely under it.
//
// Drives grow with the load a joint carries: the hips hold the whole body upright, the legs its
// weight, the spine the upper body, the arms only themselves and the weapon's swing. Their maximum
// forces are what a hit must beat to buckle a joint.
//
// Limits keep a limp body's knees and elbows bending the right way and its neck and waist within
// reach; the shoulders and the hips' joint to the world stay free, since the swings sweep the arms
// further than limits could allow without fighting the drives.
//
// The spine and head carry a small upward push while active: it takes part of the upper body's
// weight off the spine's drive, so the chest stays upright without a drive stiff enough to make hits
// bounce off. Limp, the push is gone (zero) and the body falls under its full weight.
//
// Limp springs (resetValue) stay weak enough for the body to fold, a little stronger on the legs and
// spine so that a fallen fighter lies in a heap rather than spread flat; the hips' 10 lets the body
// topple over.
constexpr LimbAuthoring kHips{
    .bone = B::Hips,
    .mass = 8.0f,
    .shape = Shape::Capsule,
    .size = {0.12f, 0.38f, 0.0f},
    .centre = {0.0f, 0.0f, 0.0f},
    .drive = {2000.0f, 300.0f, 500.0f},
    .angularX = kFree,
    .angularY = kFree,
    .angularZ = kFree,
    .resetValue = 10.0f,
};
constexpr LimbAuthoring kSpine{
    .bone = B::Spine,
    .mass = 5.0f,
    .shape = Shape::Box,
    .size = {0.36f, 0.44f, 0.22f},
    .centre = {0.0f, 0.23f, 0.0f},
    .drive = {1500.0f, 60.0f, 500.0f},
    .angularX = kLimited,
    .angularY = kLimited,
    .angularZ = kLimited,
    .lowX = -30,
    .highX = 45,
    .limitY = 50,
    .limitZ = 25,
    .force = {0.0f, 40.0f, 0.0f},
    .resetValue = 20.0f,
};
constexpr LimbAuthoring kHead{
    .bone = B::Head,
    .mass = 1.5f,
    .shape = Shape::Sphere,
    .size = {0.13f, 0.0f, 0.0f},
    .centre = {0.0f, 0.16f, 0.0f},
    .drive = {300.0f, 12.0f, 100.0f},
    .angularX = kLimited,
    .angularY = kLimited,
    .angularZ = kLimited,
    .lowX = -40,
    .highX = 40,
    .limitY = 60,
    .limitZ = 30,
    .force = {0.0f, 12.0f, 0.0f},
    .resetValue = 5.0f,
};
constexpr LimbAuthoring kUpperArm{
    .bone = B::UpperArmL,
    .mass = 1.4f,
    .shape = Shape::Capsule,
    .size = {0.055f, 0.30f, 0.0f},
    .centre = {0.0f, -0.15f, 0.0f},
    .drive = {500.0f, 20.0f, 150.0f},
    .angularX = kFree,
    .angularY = kFree,
    .angularZ = kFree,
    .resetValue = 5.0f,
};
constexpr LimbAuthoring kLowerArm{
    .bone = B::LowerArmL,
    .mass = 1.1f,
    .shape = Shape::Capsule,
    .size = {0.05f, 0.36f, 0.0f},
    .centre = {0.0f, -0.18f, 0.0f},
    .drive = {300.0f, 12.0f, 100.0f},
    .angularX = kLimited,
    .angularY = kLocked,
    .angularZ = kLocked,
    .lowX = -150,
    .highX = 5,
    .resetValue = 5.0f,
};
constexpr LimbAuthoring kUpperLeg{
    .bone = B::UpperLegL,
    .mass = 2.0f,
    .shape = Shape::Capsule,
    .size = {0.075f, 0.42f, 0.0f},
    .centre = {0.0f, -0.21f, 0.0f},
    .drive = {1500.0f, 60.0f, 300.0f},
    .angularX = kLimited,
    .angularY = kLimited,
    .angularZ = kLimited,
    .lowX = -110,
    .highX = 60,
    .limitY = 30,
    .limitZ = 40,
    .resetValue = 15.0f,
};
constexpr LimbAuthoring kLowerLeg{
    .bone = B::LowerLegL,
    .mass = 1.5f,
    .shape = Shape::Capsule,
    .size = {0.065f, 0.46f, 0.0f},
    .centre = {0.0f, -0.23f, 0.0f},
    .drive = {1200.0f, 50.0f, 250.0f},
    .angularX = kLimited,
    .angularY = kLocked,
    .angularZ = kLocked,
    .lowX = -5,
    .highX = 150,
    .resetValue = 15.0f,
};

// The right side's limbs are the left side's on their own bones.
constexpr LimbAuthoring onBone(LimbAuthoring limb, FighterBone bone) {
    limb.bone = bone;
    return limb;
}

// Indexed by FighterBone.
const std::array<LimbAuthoring, kFighterBoneCount> kLimbs{kHips,
                                                          kSpine,
                                                          kHead,
                                                          kUpperArm,
                                                          kLowerArm,
                                                          onBone(kUpperArm, B::UpperArmR),
                                                          onBone(kLowerArm, B::LowerArmR),
                                                          kUpperLeg,
                                                          kLowerLeg,
                                                          onBone(kUpperLeg, B::UpperLegR),
                                                          onBone(kLowerLeg, B::LowerLegR)};

// Limbs whip round in the swings faster than the usual cap on angular speed allows.
constexpr float kLimbMaxAngularVelocity = 25.0f;
// The lower legs are the feet: walking drags them along the floor between steps, and a grip looser
// than the default keeps the body at walking speed (and lets a pushed fighter slide).
constexpr float kFootFriction = 0.3f;

engine::Collider* addShape(GameObject& object, const LimbAuthoring& limb) {
    engine::Collider* collider = nullptr;
    switch (limb.shape) {
    case Shape::Capsule:
        collider = object.addComponent<engine::CapsuleCollider>(limb.size.x, limb.size.y,
                                                                limb.bone == B::Hips ? 0 : 1);
        break;
    case Shape::Box:
        collider = object.addComponent<engine::BoxCollider>(limb.size);
        break;
    case Shape::Sphere:
        collider = object.addComponent<engine::SphereCollider>(limb.size.x);
        break;
    }
    collider->setCenter(limb.centre);
    return collider;
}

void authorJoint(engine::ConfigurableJoint& joint, const LimbAuthoring& limb, engine::Rigidbody* parent) {
    joint.connectedBody = parent;
    // Limbs hang on their parents; the hips alone are free to go anywhere, held only in their turn.
    const JointMotion linear = parent == nullptr ? kFree : kLocked;
    joint.xMotion = joint.yMotion = joint.zMotion = linear;
    joint.angularXMotion = limb.angularX;
    joint.angularYMotion = limb.angularY;
    joint.angularZMotion = limb.angularZ;
    joint.lowAngularXLimit = limb.lowX;
    joint.highAngularXLimit = limb.highX;
    joint.angularYLimit = limb.limitY;
    joint.angularZLimit = limb.limitZ;
    joint.angularXDrive = limb.drive;
    joint.angularYZDrive = limb.drive;
}

// The limb on `object` with its shape on `shapeObject`, joined to `parentBody` (null: the world) and
// following `bone` (null: none).
FighterLimb buildLimb(const LimbAuthoring& limb, GameObject& object, GameObject& shapeObject,
                      engine::Rigidbody* parentBody, Transform* bone) {
    FighterLimb built;
    built.bone = limb.bone;
    built.object = &object;
    built.body = object.addComponent<engine::Rigidbody>();
    built.body->setMass(limb.mass);
    built.body->setMaxAngularVelocity(kLimbMaxAngularVelocity);
    // A body thrown by a jump pad or a blast lands at 15-20 m/s: a third of a metre a step, more
    // than a shin is thick. Swept, its limbs stop on the floor instead of sinking into it.
    built.body->setContinuousCollision(true);
    built.collider = addShape(shapeObject, limb);
    if (limb.bone == B::LowerLegL || limb.bone == B::LowerLegR) {
        built.collider->setFriction(kFootFriction);
    }
    built.joint = object.addComponent<engine::ConfigurableJoint>();
    authorJoint(*built.joint, limb, parentBody);
    if (limb.force != Vec3(0.0f)) {
        built.constantForce = object.addComponent<engine::ConstantForce>();
        built.constantForce->force = limb.force;
    }
    if (bone != nullptr) {
        built.copyLimb = object.addComponent<CopyLimb>();
        built.copyLimb->m_TargetLimb = bone;
        built.copyLimb->m_ConfigurableJoint = built.joint;
    }
    built.targetBone = bone;
    built.part = object.addComponent<RagdollPart>();
    built.part->constant = built.constantForce;
    built.part->resetValue = limb.resetValue;
    built.part->resetForce = limb.limpForce;
    // A limb keeps its velocity when switched, so a knocked-down fighter flies on and a recovering
    // one rises smoothly; its joints stay locked in place and limited as authored, so a limp body
    // stays in one piece and bends like a body.
    built.part->isClearVelocity = false;
    built.part->isResetMotion = false;
    built.part->isResetAngular = false;
    return built;
}

} // namespace

float standingHipHeight() {
    return boneInfo(B::Hips).joint.y;
}

FighterRagdoll buildFighterRagdoll(GameObject& hips, const FighterSkeleton& skeleton, float facingYaw) {
    FighterRagdoll ragdoll;
    hips.setLayer(Layers::Fighter);
    for (std::size_t i = 0; i < kFighterBoneCount; ++i) {
        const LimbAuthoring& limb = kLimbs[i];
        const FighterBoneInfo& info = fighterBones()[i];
        if (info.parent < 0) {
            // The hips' solid shape goes on a child so that it can be on Limb while the hips' object,
            // with the hurtbox, is on Fighter.
            GameObject* shape = GameObject::create("HipsShape", &hips.transform());
            shape->setLayer(Layers::Limb);
            ragdoll.limbs[i] = buildLimb(limb, hips, *shape, nullptr, nullptr);
            continue;
        }
        const FighterLimb& parentLimb = ragdoll.limbs[static_cast<std::size_t>(info.parent)];
        GameObject* object = GameObject::create(info.name, &parentLimb.object->transform());
        object->transform().setLocalPosition(boneOffset(limb.bone));
        object->setLayer(Layers::Limb);
        ragdoll.limbs[i] = buildLimb(limb, *object, *object, parentLimb.body, skeleton.bones[i]);
    }
    const FighterLimb& root = ragdoll.limbs[boneIndex(B::Hips)];
    ragdoll.hips = root.body;
    ragdoll.hipJoint = root.joint;
    ragdoll.rootCollider = root.collider;
    // The joint's target turns the limb by its inverse, so facing a yaw takes the opposite turn.
    ragdoll.hipJoint->targetRotation = glm::angleAxis(-facingYaw * engine::kDegToRad, engine::kUp);
    for (const FighterLimb& limb : ragdoll.limbs) {
        ragdoll.ragdollParts.push_back(limb.part);
    }
    // From the feet to the top of the head, as wide as the shoulders. Nothing on the hips listens for
    // triggers, so it is only a target: it runs no overlap test of its own.
    ragdoll.hurtbox = hips.addComponent<engine::CapsuleCollider>(0.3f, 1.8f, 1);
    ragdoll.hurtbox->setCenter(Vec3(0.0f, 0.9f - standingHipHeight(), 0.0f));
    ragdoll.hurtbox->setTrigger(true);
    return ragdoll;
}

} // namespace ka::content
