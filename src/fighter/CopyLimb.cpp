/*
 * Passes an animated bone's local pose to a physical limb each physics step, either as a joint
 * target relative to the pose captured in Awake or as a direct copy.
 */
#include "fighter/CopyLimb.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

#include <fmt/format.h>

namespace ka {

engine::Quat CopyLimb::CopyRotation() const {
    const engine::Quat bone = m_TargetLimb ? m_TargetLimb->localRotation() : targetInitRotation;
    // The joint target is the bone's turn inverted: captured at 10 degrees and now at 40 about the
    // same axis, it gives -30. With no bone the two factors cancel to the identity.
    return glm::inverse(bone) * targetInitRotation;
}

void CopyLimb::Awake() {
    if (!m_ConfigurableJoint) {
        m_ConfigurableJoint = gameObject().getComponent<engine::ConfigurableJoint>();
    }
    if (!m_TargetLimb) {
        engine::Log::error(fmt::format("CopyLimb on '{}' has no bone to follow", gameObject().name()));
        return;
    }
    targetInitRotation = m_TargetLimb->localRotation();
}

void CopyLimb::FixedUpdate() {
    if (!m_TargetLimb) {
        return;
    }
    if (isUseRagdoll) {
        if (m_ConfigurableJoint) {
            m_ConfigurableJoint->targetRotation = CopyRotation();
        }
        return;
    }
    transform().setLocalPosition(m_TargetLimb->localPosition());
    transform().setLocalRotation(m_TargetLimb->localRotation());
}

} // namespace ka
