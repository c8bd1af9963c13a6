#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace engine {

// World-space triangles a navigation mesh is built from: every three entries of `indices` name one
// triangle's corners in `vertices`. Triangles are wound like render meshes (counter-clockwise seen
// from the side their normal points to), so a floor's triangles run counter-clockwise seen from
// above; triangles whose normal is steeper than the build's slope limit only block.
struct NavInputGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

} // namespace engine
