#pragma once

#include "platform/math/Math.h"

namespace engine {

// An axis-aligned rectangle of the user interface. Coordinates grow to the right and upward, with the
// origin at the bottom-left corner of the screen or canvas (window input, which counts y downward,
// flips y before asking the UI anything).
struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    // The rectangle from its bottom-left corner and its size.
    static UiRect fromPositionSize(const Vec2& position, const Vec2& size) {
        return {position, position + size};
    }

    Vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // True when the point lies inside or on the border.
    bool contains(const Vec2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    // The overlap of both rectangles; an empty overlap collapses to a zero-size rectangle.
    UiRect intersect(const UiRect& other) const {
        const Vec2 lo = glm::max(min, other.min);
        const Vec2 hi = glm::max(lo, glm::min(max, other.max));
        return {lo, hi};
    }
    // The rectangle with both corners multiplied by `factor` (canvas units to screen pixels).
    UiRect scaled(float factor) const { return {min * factor, max * factor}; }
    bool operator==(const UiRect&) const = default;
};

} // namespace engine
