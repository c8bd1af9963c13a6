#include "platform/physics/ConfigurableJoint.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WarmStartingSolver.h"
#include "platform/scene/GameObject.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {
namespace {

// Bullet's 6-DoF spring joint, counting its rows without first working out its frames and angles
// again: prepareSubstep has just done that, from the same poses, right before the step that
// counts them. (Bullet's count begins with that refresh; the rest is as Bullet counts.)
class PreparedSpring2Constraint final : public btGeneric6DofSpring2Constraint {
public:
    using btGeneric6DofSpring2Constraint::btGeneric6DofSpring2Constraint;

    void getInfo1(btConstraintInfo1* info) override {
        info->m_numConstraintRows = 0;
        info->nub = 0;
        for (int i = 0; i < 3; ++i) {
            info->m_numConstraintRows += limitRows(m_linearLimits.m_currentLimit[i]) +
                                         (m_linearLimits.m_enableMotor[i] ? 1 : 0) +
                                         (m_linearLimits.m_enableSpring[i] ? 1 : 0);
        }
        for (int i = 0; i < 3; ++i) {
            testAngularLimitMotor(i);
            const btRotationalLimitMotor2& limit = m_angularLimits[i];
            info->m_numConstraintRows += limitRows(limit.m_currentLimit) + (limit.m_enableMotor ? 1 : 0) +
                                         (limit.m_enableSpring ? 1 : 0);
        }
    }

    // Drives rotation axis `axis` (0 to 2) with a motor row, as enableMotor, setServo,
    // setTargetVelocity, setMaxMotorForce and setParam(BT_CONSTRAINT_CFM) would set it up, without a
    // call each: every driven joint sets them every step.
    void driveRotation(int axis, btScalar targetVelocity, btScalar maxTorque, btScalar softness) {
        btRotationalLimitMotor2& motor = m_angularLimits[axis];
        motor.m_enableMotor = true;
        motor.m_servoMotor = false;
        motor.m_targetVelocity = targetVelocity;
        motor.m_maxMotorForce = maxTorque;
        motor.m_motorCFM = softness;
        m_flags |= BT_6DOF_FLAGS_CFM_MOTO2 << ((3 + axis) * BT_6DOF_FLAGS_AXIS_SHIFT2);
    }

private:
    // Bullet's limit states: 0 free, 3 locked (one row), 4 between two limits (a row for each).
    static int limitRows(int state) { return state == 4 ? 2 : state != 0 ? 1 : 0; }
};

// Bounds that Bullet reads as "no limit" on a 6-DoF axis (lower above upper).
constexpr float kFreeLower = 1.0f;
constexpr float kFreeUpper = -1.0f;
constexpr float kMaxTorque = 1e30f;
// Largest drive row softness (CFM over the row's inverse inertia) given to Bullet; above it the
// drive is applied as an explicit torque (see prepareSubstep).
constexpr float kMaxRowSoftness = 0.7f;

// The joint frame's rotation in the limb's local space: X along `axis`, Y toward `secondary`.
Quat jointBasis(const Vec3& axis, const Vec3& secondary) {
    Vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : kRight;
    Vec3 y = secondary - x * glm::dot(x, secondary);
    if (glm::length(y) < 1e-6f) {
        y = glm::cross(std::abs(x.y) < 0.9f ? kUp : kRight, x);
    }
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Shortest rotation vector (axis × angle, world) of the rotation `error`.
btVector3 rotationVector(btQuaternion error) {
    if (error.w() < 0.0f) {
        error = -error;
    }
    const btVector3 imaginary(error.x(), error.y(), error.z());
    const btScalar sine = imaginary.length();
    if (sine < 1e-7f) {
        return imaginary * 2.0f;
    }
    return imaginary * (2.0f * btAtan2(sine, error.w()) / sine);
}

float radians(float degrees) {
    return degrees * kDegToRad;
}

} // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other)
    : Component(other), connectedBody(other.connectedBody), anchor(other.anchor),
      autoConfigureConnectedAnchor(other.autoConfigureConnectedAnchor),
      connectedAnchor(other.connectedAnchor), axis(other.axis), secondaryAxis(other.secondaryAxis),
      xMotion(other.xMotion), yMotion(other.yMotion), zMotion(other.zMotion),
      angularXMotion(other.angularXMotion), angularYMotion(other.angularYMotion),
      angularZMotion(other.angularZMotion), linearLimit(other.linearLimit),
      lowAngularXLimit(other.lowAngularXLimit), highAngularXLimit(other.highAngularXLimit),
      angularYLimit(other.angularYLimit), angularZLimit(other.angularZLimit),
      angularXDrive(other.angularXDrive), angularYZDrive(other.angularYZDrive),
      targetRotation(other.targetRotation), enableCollision(other.enableCollision) {}

ConfigurableJoint::~ConfigurableJoint() {
    if (m_world != nullptr) {
        m_world->removeJoint(*this);
    }
}

void ConfigurableJoint::OnEnable() {
    m_world = &PhysicsWorld::current();
    m_world->addJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (m_world != nullptr) {
        m_world->removeJoint(*this);
        m_world = nullptr;
    }
}

Rigidbody* ConfigurableJoint::ownBody() const {
    Rigidbody* body = getComponent<Rigidbody>();
    return body != nullptr && body->inWorld() ? body : nullptr;
}

bool ConfigurableJoint::frameSettingsChanged() const {
    return m_applied.connected != connectedBody.get() || m_applied.anchor != anchor ||
           m_applied.autoConfigure != autoConfigureConnectedAnchor ||
           m_applied.connectedAnchor != connectedAnchor || m_applied.axis != axis ||
           m_applied.secondaryAxis != secondaryAxis;
}

void ConfigurableJoint::captureFrames(Rigidbody& limb, Rigidbody* connected) {
    const Pose limbPose = limb.transformPose();
    const Vec3 anchorWorld = limb.transform().transformPoint(anchor);
    const Quat frameRotation = limbPose.rotation * jointBasis(axis, secondaryAxis);
    m_limbFrame = limbPose.inverse() * Pose{anchorWorld, frameRotation};

    if (autoConfigureConnectedAnchor) {
        connectedAnchor =
            connected != nullptr ? connected->transform().inverseTransformPoint(anchorWorld) : anchorWorld;
    }
    const Vec3 connectedAnchorWorld =
        connected != nullptr ? connected->transform().transformPoint(connectedAnchor) : connectedAnchor;
    const Pose connectedPose = connected != nullptr ? connected->transformPose() : Pose{};
    m_connectedFrame = connectedPose.inverse() * Pose{connectedAnchorWorld, frameRotation};

    m_applied.connected = connected;
    m_applied.anchor = anchor;
    m_applied.autoConfigure = autoConfigureConnectedAnchor;
    m_applied.connectedAnchor = connectedAnchor;
    m_applied.axis = axis;
    m_applied.secondaryAxis = secondaryAxis;
    m_framesCaptured = true;
}

void ConfigurableJoint::createConstraint(Rigidbody& limb, Rigidbody* connected) {
    // Bullet's body A is the limb, so its angles read as the limb's turn relative to the connected
    // body and its linear limits lie in the limb's joint frame.
    btRigidBody& connectedBullet =
        connected != nullptr ? connected->body() : btTypedConstraint::getFixedBody();
    const Pose inLimb = limb.m_principal.inverse() * m_limbFrame;
    m_connectedFrameInBody =
        (connected != nullptr ? connected->m_principal.inverse() : Pose{}) * m_connectedFrame;
    m_constraint = std::make_unique<PreparedSpring2Constraint>(
        limb.body(), connectedBullet, toBt(inLimb.position, inLimb.rotation),
        toBt(m_connectedFrameInBody.position, m_connectedFrameInBody.rotation), RO_XYZ);
    m_lastImpulses = {};
    WarmStartingSolver::warmStart(*m_constraint, m_lastImpulses);
    m_limb = &limb;
    m_connected = connected;
    m_applied.enableCollision = enableCollision;
    m_motionApplied = false;
    applyMotionSettings();
}

void ConfigurableJoint::applyMotionSettings() {
    const JointMotion motion[6] = {xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion};
    const float limits[5] = {linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit};
    if (m_motionApplied && std::equal(motion, motion + 6, m_applied.motion) &&
        std::equal(limits, limits + 5, m_applied.limits)) {
        return;
    }
    std::copy(motion, motion + 6, m_applied.motion);
    std::copy(limits, limits + 5, m_applied.limits);
    m_motionApplied = true;
    m_restingInputs.reset(); // the axes and frames the rows are made in change below

    btGeneric6DofSpring2Constraint& constraint = *m_constraint;
    const float linear = std::abs(linearLimit);
    for (int i = 0; i < 3; ++i) {
        switch (motion[i]) {
        case JointMotion::Locked:
            constraint.setLimit(i, 0.0f, 0.0f);
            break;
        case JointMotion::Limited:
            constraint.setLimit(i, -linear, linear);
            break;
        case JointMotion::Free:
            constraint.setLimit(i, kFreeLower, kFreeUpper);
            break;
        }
    }
    // Allowed range of each angular axis in radians, for the limits and to order the Euler angles.
    const float low[3] = {radians(std::min(lowAngularXLimit, highAngularXLimit)),
                          -radians(std::abs(angularYLimit)), -radians(std::abs(angularZLimit))};
    const float high[3] = {radians(std::max(lowAngularXLimit, highAngularXLimit)),
                           radians(std::abs(angularYLimit)), radians(std::abs(angularZLimit))};
    int tightest = -1;
    float tightestRange = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const JointMotion mode = motion[3 + i];
        float range = 0.0f;
        if (mode == JointMotion::Locked) {
            constraint.setLimit(3 + i, 0.0f, 0.0f);
        } else if (mode == JointMotion::Limited) {
            constraint.setLimit(3 + i, low[i], high[i]);
            range = high[i] - low[i];
        } else {
            constraint.setLimit(3 + i, kFreeLower, kFreeUpper);
            continue;
        }
        if (tightest < 0 || range < tightestRange) {
            tightest = i;
            tightestRange = range;
        }
    }
    // Bullet measures angles as Euler angles whose middle one only spans ±90° and degenerates there,
    // so the tightest-limited axis goes in the middle. With every axis free nothing needs the
    // Euler angles: the connected frame then follows the limb each substep (see prepareSubstep)
    // and the drives, which measure the error themselves, see clean axes.
    m_freeRotation = tightest < 0;
    static constexpr RotateOrder kOrderWithMiddle[3] = {RO_YXZ, RO_XYZ, RO_XZY};
    constraint.setRotationOrder(m_freeRotation ? RO_XYZ : kOrderWithMiddle[tightest]);
    if (!m_freeRotation) {
        constraint.getFrameOffsetB().setRotation(toBt(m_connectedFrameInBody.rotation));
    }
}

ConfigurableJoint::DriveInputs ConfigurableJoint::driveInputs(float h) const {
    return {
        targetRotation, {angularXDrive, angularYZDrive}, {angularXMotion, angularYMotion, angularZMotion}, h};
}

void ConfigurableJoint::prepareSubstep(float h) {
    auto& constraint = static_cast<PreparedSpring2Constraint&>(*m_constraint);
    btRigidBody& limb = constraint.getRigidBodyA();
    btRigidBody& connected = constraint.getRigidBodyB();
    const bool asleep = !limb.isActive() && !connected.isActive();
    if (asleep && m_restingInputs && *m_restingInputs == driveInputs(h)) {
        return;
    }
    bool pushedBodies = false;
    const btMatrix3x3 limbFrame =
        limb.getCenterOfMassTransform().getBasis() * constraint.getFrameOffsetA().getBasis();
    const btQuaternion restRotation = toBt(m_connectedFrameInBody.rotation);
    if (m_freeRotation) {
        constraint.getFrameOffsetB().setBasis(connected.getCenterOfMassTransform().getBasis().transpose() *
                                              limbFrame);
    }
    constraint.calculateTransforms();

    // The limb's joint frame should sit at the connected rest frame turned by the inverse target
    // (the usual game-engine convention for target rotations).
    btQuaternion current;
    limbFrame.getRotation(current);
    const btQuaternion connectedRest = connected.getCenterOfMassTransform().getRotation() * restRotation;
    const btQuaternion desired = connectedRest * toBt(glm::inverse(targetRotation));
    const btVector3 error = rotationVector(desired * current.inverse());

    const btVector3 relativeSpin = limb.getAngularVelocity() - connected.getAngularVelocity();
    const JointMotion motion[3] = {angularXMotion, angularYMotion, angularZMotion};
    for (int i = 0; i < 3; ++i) {
        const JointDrive& drive = i == 0 ? angularXDrive : angularYZDrive;
        const float spring = std::max(drive.positionSpring, 0.0f);
        const float damper = std::max(drive.positionDamper, 0.0f);
        constraint.getRotationalLimitMotor(i)->m_enableMotor = false;
        if (motion[i] == JointMotion::Locked || spring + damper <= 0.0f || drive.maximumForce <= 0.0f) {
            continue;
        }
        const btVector3 rowAxis = constraint.getAxis(i);
        const float inverseInertia = rowAxis.dot(limb.getInvInertiaTensorWorld() * rowAxis) +
                                     rowAxis.dot(connected.getInvInertiaTensorWorld() * rowAxis);
        if (inverseInertia <= 1e-9f) {
            continue;
        }
        // The drive is a spring-damper solved implicitly: over the substep it pulls with
        //   impulse = (spring·error − (h·spring + damper)·ω_end)·h,
        // ω_end being the speed at the end of the substep. As a Bullet motor row that is a target
        // speed of spring/(h·spring + damper)·error with a softness (CFM) of `compliance` per unit
        // of the row's effective inverse inertia. Implicit, it is stable at any stiffness and does
        // not depend on h.
        const float denominator = h * spring + damper;
        const float compliance = 1.0f / (h * denominator);
        const float softness = compliance / inverseInertia;
        const float angleError = rowAxis.dot(error);
        if (softness <= kMaxRowSoftness) {
            // Bullet 3.24 turns the motor's maximum force into an impulse bound itself (force / fps),
            // so it is handed the torque cap as it is.
            constraint.driveRotation(i, spring / denominator * angleError,
                                     std::min(drive.maximumForce, kMaxTorque), softness);
            continue;
        }
        // Bullet leaves the CFM out of a joint row's diagonal, which diverges once the softness
        // passes 1. A drive that soft is weak enough for the limb that the plain (explicit) spring
        // is stable, so it is applied as a torque on both bodies instead.
        const float torque = std::clamp(spring * angleError - damper * rowAxis.dot(relativeSpin),
                                        -drive.maximumForce, drive.maximumForce);
        if (limb.getInvMass() > 0.0f) {
            limb.applyTorque(rowAxis * torque);
        }
        if (connected.getInvMass() > 0.0f) {
            connected.applyTorque(rowAxis * -torque);
        }
        pushedBodies = true;
    }
    // A torque must be pushed every substep (it is spent or cleared with the step), so such a joint
    // is made again each time.
    m_restingInputs = asleep && !pushedBodies ? std::optional(driveInputs(h)) : std::nullopt;
}

} // namespace engine
