#pragma once

// Conversions between the engine's glm types and Bullet's; used only inside platform/physics.

#include "platform/math/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

// The same vector, rotation or pose in the other library's type (no change of handedness or units).
inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline btTransform toBt(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

inline Vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline Quat toGlm(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace engine
