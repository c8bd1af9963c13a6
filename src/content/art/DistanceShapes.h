#pragma once

#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

// Signed distances to the shapes that generated pictures (emoji faces, skin portraits) are drawn
// from, on a canvas from -1 to 1 on both axes with y up; a distance is negative inside.
namespace ka::content::shapes {

using engine::Vec2;

inline float circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Close to the true distance near the outline, which is all an anti-aliased edge needs.
inline float ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 q = p - centre;
    const float k0 = glm::length(q / radii);
    const float k1 = glm::length(q / (radii * radii));
    return k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
}

// A stroke from `a` to `b` with round ends.
inline float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

inline float roundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float rounding) {
    const Vec2 q = glm::abs(p - centre) - halfSize + rounding;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rounding;
}

// A stroke along a circle of `radius` round `centre`, `aperture` radians either side of straight up
// (or of straight down when `downward`), with round ends.
inline float arc(Vec2 p, Vec2 centre, float radius, float aperture, float halfWidth, bool downward = false) {
    Vec2 q = p - centre;
    q.x = std::abs(q.x);
    if (downward) {
        q.y = -q.y;
    }
    const Vec2 end(std::sin(aperture), std::cos(aperture));
    const float d =
        end.y * q.x > end.x * q.y ? glm::length(q - end * radius) : std::abs(glm::length(q) - radius);
    return d - halfWidth;
}

// A union whose seam is filled in over `k`, as if the shapes were moulded together.
inline float blend(float a, float b, float k) {
    const float h = std::max(k - std::abs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

inline float intersect(float a, float b) {
    return std::max(a, b);
}

// What lies inside `a` but outside `b`.
inline float subtract(float a, float b) {
    return std::max(a, -b);
}

} // namespace ka::content::shapes
