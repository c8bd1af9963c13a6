#pragma once

#include "platform/math/Math.h"

namespace engine {

// A position and rotation without scale: a pose in world space, or a frame relative to another pose.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation = identityQuat();

    // The pose of something placed at `local` relative to this pose.
    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    // The pose that undoes this one.
    Pose inverse() const {
        const Quat back = glm::inverse(rotation);
        return {back * -position, back};
    }
};

} // namespace engine
