#pragma once

#include "platform/navigation/NavInputGeometry.h"

#include <array>

namespace navtest {

using engine::NavInputGeometry;
using engine::Vec3;

// Adds a quad as two triangles wound so that their normal points along `outward`.
inline void addQuad(NavInputGeometry& geometry, std::array<Vec3, 4> corners, const Vec3& outward) {
    if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), outward) < 0.0f) {
        std::swap(corners[1], corners[3]);
    }
    const int base = static_cast<int>(geometry.vertices.size());
    geometry.vertices.insert(geometry.vertices.end(), corners.begin(), corners.end());
    for (int index : {0, 1, 2, 0, 2, 3}) {
        geometry.indices.push_back(base + index);
    }
}

// A flat floor at height y spanning [minX, maxX] x [minZ, maxZ].
inline void addFloor(NavInputGeometry& geometry, float minX, float minZ, float maxX, float maxZ,
                     float y = 0.0f) {
    addQuad(geometry, {Vec3(minX, y, minZ), Vec3(maxX, y, minZ), Vec3(maxX, y, maxZ), Vec3(minX, y, maxZ)},
            Vec3(0, 1, 0));
}

// The five visible faces of a solid block standing between `low` and `high`.
inline void addBlock(NavInputGeometry& geometry, const Vec3& low, const Vec3& high) {
    addFloor(geometry, low.x, low.z, high.x, high.z, high.y);
    addQuad(geometry,
            {Vec3(low.x, low.y, low.z), Vec3(high.x, low.y, low.z), Vec3(high.x, high.y, low.z),
             Vec3(low.x, high.y, low.z)},
            Vec3(0, 0, -1));
    addQuad(geometry,
            {Vec3(low.x, low.y, high.z), Vec3(high.x, low.y, high.z), Vec3(high.x, high.y, high.z),
             Vec3(low.x, high.y, high.z)},
            Vec3(0, 0, 1));
    addQuad(geometry,
            {Vec3(low.x, low.y, low.z), Vec3(low.x, low.y, high.z), Vec3(low.x, high.y, high.z),
             Vec3(low.x, high.y, low.z)},
            Vec3(-1, 0, 0));
    addQuad(geometry,
            {Vec3(high.x, low.y, low.z), Vec3(high.x, low.y, high.z), Vec3(high.x, high.y, high.z),
             Vec3(high.x, high.y, low.z)},
            Vec3(1, 0, 0));
}

// A 20 x 20 m floor centred on the origin with a wall block across its middle: 6 m wide along X,
// 1 m deep along Z, 1 m high, so going from z = -4 to z = +4 means walking round one of its ends.
inline NavInputGeometry floorWithWall() {
    NavInputGeometry geometry;
    addFloor(geometry, -10.0f, -10.0f, 10.0f, 10.0f);
    addBlock(geometry, Vec3(-3.0f, 0.0f, -0.5f), Vec3(3.0f, 1.0f, 0.5f));
    return geometry;
}

} // namespace navtest
