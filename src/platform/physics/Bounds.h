#pragma once

#include "platform/math/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    // The full edge lengths; extents() is half of them.
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // True when `point` lies inside or on the box.
    bool contains(const Vec3& point) const {
        return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
    }
    // True when the two boxes overlap or touch.
    bool intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
    }
};

} // namespace engine
