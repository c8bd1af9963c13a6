#pragma once

#include "fighter/CopyLimb.h"
#include "platform/math/Math.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/JointTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace ka {

// One physical limb of a fighter. When created it remembers how the limb's joint was authored
// (drives, motion modes), its constant force and whether it follows the animation; it then switches
// the limb between that active state and a limp one: weak undamped drives, optionally freed axes, no
// animation following, the limp constant force. Switching is idempotent: nothing but the joint
// itself records which way the limb was switched.
class RagdollPart final : public engine::Component {
    KA_COMPONENT(RagdollPart)
public:
    // This limb's animation follower; taken from this object when created (may be absent).
    engine::Ref<CopyLimb> copyLimb;
    // A constant force acting on this limb (may be absent); set before the component is created.
    engine::Ref<engine::ConstantForce> constant;
    // Zero the limb's velocity whenever the limb is switched.
    bool isClearVelocity = false;
    // The switch also frees / restores the joint's three linear motion modes.
    bool isResetMotion = false;
    // The switch also frees / restores the joint's three angular motion modes.
    bool isResetAngular = false;
    // Position-spring strength of both angular drives while limp.
    float resetValue = 10.0f;
    // The constant force applied while limp.
    engine::Vec3 resetForce{0.0f};
    // The fighter's top-level object; written by the fighter, read by no operation here.
    engine::Ref<engine::GameObject> parent;
    // The fighter's root body; written by the fighter, read by no operation here.
    engine::Ref<engine::Rigidbody> root;
    // This limb's joint, taken from this object when created.
    engine::Ref<engine::ConfigurableJoint> config;
    // The authored values, captured when created.
    engine::Vec3 defaultConstant{0.0f};
    engine::JointDrive defaultAngularX;
    engine::JointDrive defaultAngularYZ;
    engine::JointMotion defaultMotionX = engine::JointMotion::Locked;
    engine::JointMotion defaultMotionY = engine::JointMotion::Locked;
    engine::JointMotion defaultMotionZ = engine::JointMotion::Locked;
    engine::JointMotion defaultAngularMotionX = engine::JointMotion::Locked;
    engine::JointMotion defaultAngularMotionY = engine::JointMotion::Locked;
    engine::JointMotion defaultAngularMotionZ = engine::JointMotion::Locked;
    bool defaultCopyLimb = false;
    // This limb's rigid body, taken from this object when created.
    engine::Ref<engine::Rigidbody> rb;
    // The body's authored drag, angular drag and resting speeds, captured when created.
    float defaultDrag = 0.0f;
    float defaultAngularDrag = 0.0f;
    float defaultSleepLinear = 0.0f;
    float defaultSleepAngular = 0.0f;
    // Read by no operation.
    bool test = false;

    // True makes the limb limp; false restores it as authored.
    void SetPhysicRagdoll(bool isActive);
    // True lets a dead fighter's limp limb come to rest: its drives are damped, its body slowed and
    // let sleep (it wakes when something knocks it). False restores the authored body and drives.
    void SetSettled(bool settled);
    // Sets whether gravity acts on the limb and stops it.
    void SetGravity(bool isActive);

    // Finds the joint, body and animation follower on this object and captures the authored values.
    void Awake() override;

private:
    void clearVelocity();
};

} // namespace ka
