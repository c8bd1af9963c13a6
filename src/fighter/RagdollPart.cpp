#include "fighter/RagdollPart.h"

#include "platform/log/Log.h"

#include <fmt/format.h>

namespace ka {

void RagdollPart::Awake() {
    config = gameObject().getComponent<engine::ConfigurableJoint>();
    rb = gameObject().getComponent<engine::Rigidbody>();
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

void RagdollPart::SetGravity(bool isActive) {
    if (rb) {
        rb->setUseGravity(isActive);
    }
    clearVelocity();
}

void RagdollPart::clearVelocity() {
    if (rb) {
        rb->setVelocity(engine::Vec3(0.0f));
    }
}

} // namespace ka
