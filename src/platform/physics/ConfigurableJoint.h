#pragma once

#include "platform/physics/JointImpulses.h"
#include "platform/physics/JointTypes.h"
#include "platform/physics/Pose.h"
#include "platform/scene/Component.h"

#include <memory>
#include <optional>

class btGeneric6DofSpring2Constraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A joint on a limb's object that ties the Rigidbody there to `connectedBody` (or to the world when
// none), with a motion mode and limits per axis and angular drives that pull the limb toward
// `targetRotation`.
//
// The joint frame has X along `axis` and Y along `secondaryAxis` (made perpendicular), Z = X × Y, in
// the limb's local space at `anchor`. It is fixed when the joint is created (when it first steps):
// limits and the target are relative to the limbs' poses then. Angles are positive for a
// right-handed turn of the limb about the joint axis relative to the connected body. Linear limits
// are boxes of ±linearLimit along the limited axes of the joint frame. A negative linearLimit,
// angularYLimit or angularZLimit counts as positive, and X limits given the wrong way round are
// swapped. Without a Rigidbody on its object, or with the limb's own body as connectedBody, the joint
// logs an error once and holds nothing.
//
// Every field may be changed at any time and takes effect at the next step; changing connectedBody,
// anchors or axes makes the joint anew from the poses of that moment.
//
// Drives: the X drive turns about the joint's X axis, the Y/Z drive about the other two. Each acts as
// a spring (positionSpring, N·m per radian) with a damper (positionDamper, N·m per rad/s), capped at
// maximumForce (N·m). They are solved implicitly inside Bullet's solver, so any stiffness is stable
// and the feel does not depend on the step length (a drive too soft for the limb to be solved that
// way is applied as a plain torque, which is stable at that softness); turns always take the short
// way round, so a target swung far (a fighter turning about) turns the limb instead of flipping it.
// A drive does nothing about an axis whose angular motion is Locked.
class ConfigurableJoint final : public Component {
    KA_COMPONENT(ConfigurableJoint)
public:
    ConfigurableJoint();
    // Copies every field; the copy captures its own frames when it first steps.
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0f}; // in this object's local space
    // When set, connectedAnchor is computed at creation so the joint starts where the limb is.
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor{0.0f}; // in the connected body's local space, or world space without one
    Vec3 axis{1.0f, 0.0f, 0.0f};
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};

    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;

    float linearLimit = 0.0f;       // metres
    float lowAngularXLimit = 0.0f;  // degrees
    float highAngularXLimit = 0.0f; // degrees
    float angularYLimit = 0.0f;     // degrees, either way
    float angularZLimit = 0.0f;     // degrees, either way

    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    // The drives' target, in the joint frame at creation: identity holds that pose; otherwise the
    // limb turns to that pose rotated by the inverse of targetRotation (the usual game-engine
    // convention, which is why a bone follower sets inverse(bone rotation) × initial rotation).
    Quat targetRotation = identityQuat();
    // Whether the two jointed bodies collide with each other.
    bool enableCollision = false;

    // Joins the current physics world; the constraint is made at the next step, capturing the joint
    // frames then, unless they were captured before and no frame setting changed since.
    void OnEnable() override;
    // Removes the constraint at once; the captured frames are kept, so enabling the joint again
    // restores the same rest pose rather than the limbs' pose of that moment.
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The settings that shape the Bullet constraint, to notice when game code changed one.
    struct Applied {
        Rigidbody* connected = nullptr;
        Vec3 anchor{0.0f};
        Vec3 connectedAnchor{0.0f};
        bool autoConfigure = true;
        Vec3 axis{0.0f};
        Vec3 secondaryAxis{0.0f};
        bool enableCollision = false;
        JointMotion motion[6] = {};
        float limits[5] = {};
    };

    // The Rigidbody this joint moves (the one on its own object); null when missing.
    Rigidbody* ownBody() const;
    // True when connectedBody, anchors or axes changed since the frames were captured.
    bool frameSettingsChanged() const;
    // Captures the joint frames from the current poses.
    void captureFrames(Rigidbody& limb, Rigidbody* connected);
    // Makes the Bullet constraint from the captured frames; both bodies are in the world.
    void createConstraint(Rigidbody& limb, Rigidbody* connected);
    void applyMotionSettings();
    // Sets the drive rows for a substep of length `h` from the bodies' current poses.
    void prepareSubstep(float h);

    // What the drive rows are made from, besides the bodies' poses and speeds.
    struct DriveInputs {
        Quat targetRotation;
        JointDrive drives[2];
        JointMotion motion[3];
        float h = 0.0f;

        bool operator==(const DriveInputs&) const = default;
    };
    DriveInputs driveInputs(float h) const;

    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> m_constraint;
    JointImpulses m_lastImpulses; // the solver starts each step from these
    Rigidbody* m_limb = nullptr;
    Rigidbody* m_connected = nullptr;
    bool m_framesCaptured = false;
    bool m_reportedMissingBody = false;
    Pose m_limbFrame;            // joint frame in the limb's transform frame
    Pose m_connectedFrame;       // joint frame in the connected body's transform frame, or the world
    Pose m_connectedFrameInBody; // the same in the connected body's centre-of-mass frame
    bool m_freeRotation = false; // all angular motions free: the connected frame follows the limb
    bool m_motionApplied = false;
    Applied m_applied;
    // Set when the rows were last made while both bodies slept, from these inputs, and pushed no
    // body. Sleeping bodies hold still, so until a body wakes or an input changes the rows would be
    // made the same again: the joints of a body lying at rest cost nothing. The rows still stand
    // ready should a blow wake the bodies inside the next step.
    std::optional<DriveInputs> m_restingInputs;
};

} // namespace engine
