#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace ka::content {

// A slab's footprint cut into pieces that are cheap to collide with. Most of what stands on a slab
// stands in its middle, so the middle is one rectangle (a box: the cheapest contact test there is),
// and only what reaches the rim meets the small convex pieces round it. A fan of wedges from the
// middle would put every limb there on several hulls at once.
struct OutlineSolids {
    // An axis-aligned rectangle round the origin inside the outline; empty (min == max) when there
    // is none worth having.
    engine::Vec2 coreMin{0.0f};
    engine::Vec2 coreMax{0.0f};
    // Convex polygons, counter-clockwise, that together with the core cover the outline once.
    std::vector<std::vector<engine::Vec2>> rim;

    bool hasCore() const { return coreMax.x > coreMin.x && coreMax.y > coreMin.y; }
};

// `outline`: points in the plane, either orientation, star-shaped round the origin.
OutlineSolids splitOutline(const std::vector<engine::Vec2>& outline);

} // namespace ka::content
