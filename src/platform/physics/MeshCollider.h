#pragma once

#include "platform/physics/Collider.h"

#include <vector>

namespace engine {

// A mesh in the object's local space: either the convex hull of a set of points (for bodies and
// static geometry) or a triangle mesh (solid static geometry only: on a Rigidbody or as a trigger its
// convex hull is used, with an error logged). Until a mesh is set it has no shape and meets nothing.
// Set the mesh once the collider is on its object: the errors name the object.
class MeshCollider final : public Collider {
    KA_COMPONENT(MeshCollider)
public:
    // Bullet adds a hull's margin outside its points; a small one keeps the hull close to its mesh.
    static constexpr float kHullMargin = 0.01f;

    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    // Makes the collider the convex hull of `points`; fewer than four points, or points all on one
    // plane, log an error and leave the collider with no shape.
    void setConvexHull(std::vector<Vec3> points);
    // Makes the collider the triangles `indices` (three per triangle) over `vertices`. Indices out of
    // range or a count that is not a multiple of three are logged and leave the collider unchanged.
    bool setTriangleMesh(std::vector<Vec3> vertices, std::vector<int> indices);

    // True for a convex hull (and before any mesh is set).
    bool convex() const { return m_convex; }
    // The mesh's vertices before the object's scale; for a convex hull, the hull's corners only.
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    // Triangle indices of the mesh; for a convex hull, of the hull's faces.
    const std::vector<int>& indices() const { return m_indices; }

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool allowConcave) const override;
    Vec3 closestPointLocal(const Vec3& point, const Vec3& scale) const override;
    void appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    float volume(const Vec3& scale) const override;

private:
    bool m_convex = true;
    std::vector<Vec3> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
