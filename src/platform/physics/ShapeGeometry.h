#pragma once

// Geometry helpers shared by the colliders: surface triangles for the navigation mesh and debug
// views, and nearest points on triangles. Used only inside platform/physics.

#include "platform/math/Math.h"

#include <vector>

namespace engine::shape_geometry {

// Appends a box of half extents `half` centred on the origin, wound counter-clockwise from outside.
void appendBox(const Vec3& half, std::vector<Vec3>& vertices, std::vector<int>& indices);

// Appends a capsule along `axis` (0, 1, 2) whose cap centres lie `halfSegment` from the origin;
// with halfSegment 0 it is a sphere. Coarse: eight slices, three rings per cap.
void appendCapsule(float radius, float halfSegment, int axis, std::vector<Vec3>& vertices,
                   std::vector<int>& indices);

// The point of triangle abc nearest to p.
Vec3 closestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);

// The point nearest to p over all triangles of a mesh; p itself when the mesh is empty.
Vec3 closestPointOnMesh(const Vec3& p, const std::vector<Vec3>& vertices, const std::vector<int>& indices);

} // namespace engine::shape_geometry
