#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Generates the meshes that content is made of, and composes props from them. Every primitive is
// centred on the origin, has white vertex colours, unit normals and triangles wound so that the
// right-hand rule gives the outward normal (closed primitives are watertight).
//
//     auto lamp = MeshBuilder()
//                     .add(*MeshBuilder::cylinder(0.05f, 2.0f), Vec3(0, 1, 0))
//                     .add(*MeshBuilder::sphere(0.2f), Vec3(0, 2.1f, 0), identityQuat(), Vec3(1),
//                     hexColor(0xFFE080)) .build("lamp");
class MeshBuilder {
public:
    enum class Axis { X, Y, Z };

    // A box of this size; hard edges, each face mapped 0..1.
    static std::shared_ptr<Mesh> box(const Vec3& size);
    // A box whose edges and corners are rounded with `bevel` (clamped below half the smallest
    // side), each rounding split into `bevelSegments` bands.
    static std::shared_ptr<Mesh> bevelledBox(const Vec3& size, float bevel, int bevelSegments = 2);
    // A smooth sphere of `segments` around and `rings` from pole to pole.
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24, int rings = 16);
    // A capsule along `axis`; `height` is the full length including both caps (at least 2 radius).
    static std::shared_ptr<Mesh> capsule(float radius, float height, Axis axis = Axis::Y, int segments = 16,
                                         int capRings = 6);
    // A capped cylinder along `axis` with a smooth side.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, Axis axis = Axis::Y, int segments = 20);
    // A cone along `axis`: the base disc at -height/2, the tip at +height/2.
    static std::shared_ptr<Mesh> cone(float radius, float height, Axis axis = Axis::Y, int segments = 20);
    // A ring around the Y axis: `majorRadius` to the tube's centre, `minorRadius` of the tube.
    static std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int segments = 24,
                                       int sides = 12);
    // A flat grid in the XZ plane facing +Y (open, one-sided), uv 0..1 over the whole plane.
    static std::shared_ptr<Mesh> plane(const Vec2& size, int cellsX = 1, int cellsZ = 1);
    // The 2D `outline` (a simple polygon in XY, either orientation) extruded along Z over `depth`,
    // centred; side edges meeting at less than `smoothAngleDegrees` are shaded smooth. Null with an
    // error logged for fewer than three distinct points or an outline that cannot be triangulated.
    static std::shared_ptr<Mesh> extrusion(const std::vector<Vec2>& outline, float depth,
                                           float smoothAngleDegrees = 30.0f);

    // Appends `mesh` moved by `transform` with its vertex colours multiplied by `tint`. All of its
    // submeshes join the current one. A mirroring transform keeps the triangles facing outward.
    MeshBuilder& add(const Mesh& mesh, const Mat4& transform = Mat4(1.0f), const Color& tint = kWhite);
    // The same with the transform given as position, rotation and scale.
    MeshBuilder& add(const Mesh& mesh, const Vec3& position, const Quat& rotation = identityQuat(),
                     const Vec3& scale = Vec3(1.0f), const Color& tint = kWhite);
    // Starts a new submesh (drawn with the renderer's next material) for what is added after.
    MeshBuilder& nextSubmesh();

    bool empty() const { return m_indices.empty(); }
    // The composed mesh (never null; an empty builder gives an empty mesh).
    std::shared_ptr<Mesh> build(std::string name = {}) const;

private:
    std::uint32_t vertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles over four corners given counter-clockwise as seen from outside.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Rotates everything built so far from the Y axis onto `axis`.
    void orient(Axis axis);

    std::vector<Mesh::Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<std::uint32_t> m_submeshStarts{0};
};

} // namespace engine
