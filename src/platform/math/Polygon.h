#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace engine {

// The z of the cross product of two plane vectors: positive when b turns left of a.
inline float cross2(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// A plane polygon's area, positive when its corners run counter-clockwise.
inline float signedArea(const std::vector<Vec2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice * 0.5f;
}

} // namespace engine
