#pragma once

#include "platform/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// Where a ray met a collider.
struct RaycastHit {
    // In world space; the normal is of unit length, facing the ray.
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // Metres from the ray's origin.
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's attached body; null for static geometry.
    Rigidbody* rigidbody = nullptr;
};

} // namespace engine
