#pragma once

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat identityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual game-engine order).
inline Quat eulerDegrees(float x, float y, float z) {
    return glm::angleAxis(y * kDegToRad, kUp) * glm::angleAxis(x * kDegToRad, kRight) *
           glm::angleAxis(z * kDegToRad, kForward);
}
inline Quat eulerDegrees(const Vec3& angles) {
    return eulerDegrees(angles.x, angles.y, angles.z);
}

// Rotation that turns +Z toward `forward` with +Y as close to `up` as possible.
inline Quat lookRotation(const Vec3& forward, const Vec3& up = kUp) {
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return identityQuat();
    }
    const Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        r = glm::cross(Vec3(0.0f, 0.0f, -1.0f) * (f.y > 0 ? 1.0f : -1.0f), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

// Angle in degrees between two rotations.
inline float angleBetween(const Quat& a, const Quat& b) {
    const float d = glm::min(1.0f, std::abs(glm::dot(a, b)));
    return 2.0f * std::acos(d) * kRadToDeg;
}

} // namespace engine
