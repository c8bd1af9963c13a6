#pragma once

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ka::content {

// Mesh shapes the arenas are made of, beyond the engine's primitives: slabs cut from outlines,
// faceted rocks, and textures laid at a fixed size in metres so that one material tiles alike over
// every block of a map.
class ArenaMeshes {
public:
    // A copy of `mesh` whose texture coordinates are projected along each vertex's main normal axis
    // at one repeat per `tile` metres: boxes and slabs of any size share one tiled material.
    static std::shared_ptr<engine::Mesh> tiled(const engine::Mesh& mesh, float tile);
    // A box of `size` with tiled texture coordinates, optionally with bevelled edges.
    static std::shared_ptr<engine::Mesh> tiledBox(const engine::Vec3& size, float tile, float bevel = 0.0f);
    // A vertical prism over `outline` (points in the XZ plane, either orientation) from y = -height
    // to y = 0, so that its top is the object's floor level; texture tiled every `tile` metres. Null
    // when the outline cannot be filled.
    static std::shared_ptr<engine::Mesh> slab(const std::vector<engine::Vec2>& outline, float height,
                                              float tile);
    // The same mesh with every triangle given its own flat-shaded corners: hard facets for rock.
    static std::shared_ptr<engine::Mesh> faceted(const engine::Mesh& mesh);
    // A lumpy low-poly boulder around the origin, `size` across on each axis, the same for a seed.
    static std::shared_ptr<engine::Mesh> rock(const engine::Vec3& size, std::uint32_t seed);

    // `count` corners of a circle of `radius` in the XZ plane, the first at `startDegrees`.
    static std::vector<engine::Vec2> circle(int count, float radius, float startDegrees = 0.0f);
    // A `width` x `depth` rectangle in the XZ plane with corners rounded by `radius`.
    static std::vector<engine::Vec2> roundedRect(float width, float depth, float radius,
                                                 int cornerSegments = 6);
    // The points of a mesh (for convex-hull colliders).
    static std::vector<engine::Vec3> points(const engine::Mesh& mesh);
};

} // namespace ka::content
