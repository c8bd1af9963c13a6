#pragma once

#include <limits>

namespace engine {

// How a joint lets one degree of freedom move.
enum class JointMotion { Locked, Limited, Free };

// An angular drive: a spring toward the target rotation with a damper, capped in torque.
// The spring is in N·m per radian of error, the damper in N·m per rad/s, the cap in N·m. Negative
// springs and dampers count as 0; a drive with neither, or with a cap of 0 or less, is off.
struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = std::numeric_limits<float>::max();

    bool operator==(const JointDrive&) const = default;
};

} // namespace engine
