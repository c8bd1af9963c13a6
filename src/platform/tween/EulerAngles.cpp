#include "platform/tween/EulerAngles.h"

#include <cmath>

namespace engine {
namespace {

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative angle wraps to 360 in float; that is 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

Vec3 eulerAnglesOf(const Quat& rotation) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] / R[2][2] = tan y, R[1][0] / R[1][1] = tan z
    // (row, column). glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // X from both its sine and its cosine: asin alone loses precision near the poles.
    const float cosX = std::hypot(m[0][1], m[1][1]);
    const float x = std::atan2(-m[2][1], cosX);
    float y = 0.0f;
    float z = 0.0f;
    if (cosX > 1e-5f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: Y and Z turn about the same axis; keep Z at zero.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

} // namespace engine
