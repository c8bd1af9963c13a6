/*
 * Switches one physical limb between following the animation and hanging limp, then damps a limp
 * one until it can sleep. Awake has to run first, because both switches restore from the values it
 * captures. Going limp overwrites whole drives, while settling edits only their dampers and the
 * body's settings, so SetSettled(true) must come after SetPhysicRagdoll(true) or its damping is
 * lost. A full return to the authored limb needs both methods called with false, in either order.
 */
#include "fighter/RagdollPart.h"

#include "platform/log/Log.h"

#include <fmt/format.h>

namespace ka {

// Must run while the limb is still as authored: a capture taken from a limp limb would make the
// limp values the ones restored later.
void RagdollPart::Awake() {
    config = gameObject().getComponent<engine::ConfigurableJoint>();
    rb = gameObject().getComponent<engine::Rigidbody>();
    if (rb) {
        defaultDrag = rb->drag();
        defaultAngularDrag = rb->angularDrag();
        defaultSleepLinear = rb->sleepLinearThreshold();
        defaultSleepAngular = rb->sleepAngularThreshold();
    }
    if (config) {
        defaultAngularX = config->angularXDrive;
        defaultAngularYZ = config->angularYZDrive;
        defaultMotionX = config->xMotion;
        defaultMotionY = config->yMotion;
        defaultMotionZ = config->zMotion;
        defaultAngularMotionX = config->angularXMotion;
        defaultAngularMotionY = config->angularYMotion;
        defaultAngularMotionZ = config->angularZMotion;
    } else {
        // Only the joint steps drop out from here on; the follower, constant force and body are
        // still switched when present.
        engine::Log::error(fmt::format("RagdollPart on '{}' has no ConfigurableJoint; it cannot go limp",
                                       gameObject().name()));
    }
    if (constant) {
        defaultConstant = constant->force;
    }
    copyLimb = gameObject().getComponent<CopyLimb>();
    if (copyLimb) {
        defaultCopyLimb = copyLimb->enabled();
    }
}

void RagdollPart::SetPhysicRagdoll(bool isActive) {
    if (isActive) {
        if (config) {
            // Both angular drives get this one value, so the YZ drive also takes the X drive's
            // force limit while limp. With the default resetValue the spring is 10 and the damper
            // 0.
            const engine::JointDrive limp{resetValue, 0.0f, defaultAngularX.maximumForce};
            config->angularXDrive = limp;
            config->angularYZDrive = limp;
            if (isResetMotion) {
                config->xMotion = config->yMotion = config->zMotion = engine::JointMotion::Free;
            }
            if (isResetAngular) {
                config->angularXMotion = config->angularYMotion = config->angularZMotion =
                    engine::JointMotion::Free;
            }
        }
        if (copyLimb) {
            copyLimb->setEnabled(false);
        }
        if (constant) {
            constant->force = resetForce;
        }
    } else {
        if (config) {
            config->angularXDrive = defaultAngularX;
            config->angularYZDrive = defaultAngularYZ;
            // The flags are read again on restoring, so they must keep the value they had when the
            // limb went limp; otherwise freed axes stay free.
            if (isResetMotion) {
                config->xMotion = defaultMotionX;
                config->yMotion = defaultMotionY;
                config->zMotion = defaultMotionZ;
            }
            if (isResetAngular) {
                config->angularXMotion = defaultAngularMotionX;
                config->angularYMotion = defaultAngularMotionY;
                config->angularZMotion = defaultAngularMotionZ;
            }
        }
        if (copyLimb) {
            // Restores the captured state rather than plain true, so a follower authored as
            // disabled stays disabled.
            copyLimb->setEnabled(defaultCopyLimb);
        }
        if (constant) {
            constant->force = defaultConstant;
        }
    }
    if (isClearVelocity) {
        clearVelocity();
    }
}

void RagdollPart::SetSettled(bool settled) {
    // Limp drives have no damper, and a limp body on the floor keeps twitching and creeping at a few
    // tenths of a metre a second: it would never rest. Damped, slowed and with resting speeds a
    // lying body reaches, it settles within a few seconds and sleeps.
    constexpr float kSettledDamper = 2.0f;       // N·m per rad/s
    constexpr float kSettledDrag = 0.5f;         // per second
    constexpr float kSettledAngularDrag = 2.0f;  // per second
    constexpr float kSettledLinearSpeed = 0.8f;  // m/s
    constexpr float kSettledAngularSpeed = 2.5f; // rad/s
    if (config) {
        // Editing copies of the current drives keeps their spring and force limit: a limp 10/0
        // spring and damper becomes 10/2.
        engine::JointDrive x = config->angularXDrive;
        engine::JointDrive yz = config->angularYZDrive;
        x.positionDamper = settled ? kSettledDamper : defaultAngularX.positionDamper;
        yz.positionDamper = settled ? kSettledDamper : defaultAngularYZ.positionDamper;
        config->angularXDrive = x;
        config->angularYZDrive = yz;
    }
    if (rb) {
        rb->setDrag(settled ? kSettledDrag : defaultDrag);
        rb->setAngularDrag(settled ? kSettledAngularDrag : defaultAngularDrag);
        rb->setSleepThresholds(settled ? kSettledLinearSpeed : defaultSleepLinear,
                               settled ? kSettledAngularSpeed : defaultSleepAngular);
        rb->setSleepsWhileJointed(settled);
    }
}

void RagdollPart::SetGravity(bool isActive) {
    if (rb) {
        rb->setUseGravity(isActive);
    }
    clearVelocity();
}

// Clears linear velocity only; the limb keeps its spin.
void RagdollPart::clearVelocity() {
    if (rb) {
        rb->setVelocity(engine::Vec3(0.0f));
    }
}

} // namespace ka
