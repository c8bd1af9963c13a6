#pragma once

#include "platform/math/Math.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace ka {

// Makes a physical limb follow its bone in the animated skeleton. Every physics step it points the
// joint's target at the bone's current local rotation, so the joint's drives pull the limb into the
// animated pose while hits and falls still push it about. With isUseRagdoll off the limb is posed
// directly instead, ignoring physics.
class CopyLimb final : public engine::Component {
    KA_COMPONENT(CopyLimb)
public:
    // The matching bone of the animated skeleton.
    engine::Ref<engine::Transform> m_TargetLimb;
    // The joint to drive; when unset, the one on this object is taken when the component is created.
    engine::Ref<engine::ConfigurableJoint> m_ConfigurableJoint;
    // True: drive the joint toward the bone. False: copy the bone's local position and rotation.
    bool isUseRagdoll = true;
    // The bone's local rotation when this component was created: the pose the joint was made in.
    engine::Quat targetInitRotation = engine::identityQuat();

    // The joint target for the bone's current pose: inverse(bone local rotation) × targetInitRotation,
    // the identity while the bone has not turned since creation.
    engine::Quat CopyRotation() const;

    // Takes the joint on this object when none was set and captures the bone's local rotation.
    void Awake() override;
    // Drives the joint toward the bone, or copies the bone's local pose (see isUseRagdoll).
    void FixedUpdate() override;
};

} // namespace ka
