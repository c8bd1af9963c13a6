/*
 * Stores a mesh as local vertices and triangle indices and turns it into a Bullet shape on
 * request. The two setters fill the same arrays and then call shapeChanged; m_convex records which
 * of them did. An empty index list stands for having no shape. Scale is never stored: each query
 * and createShape multiply the vertices by the scale they are given.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <LinearMath/btConvexHullComputer.h>
#include <fmt/format.h>

namespace engine {
namespace {

// Holds the triangle data that a Bullet mesh shape only points at, so the two live and die together.
struct TriangleStorage {
    std::unique_ptr<btTriangleMesh> mesh;
};

// The order of the bases matters: TriangleStorage is built first, so the mesh exists when Bullet's
// constructor builds its tree from it, and is destroyed last, after the shape that points at it.
class OwningTriangleMeshShape final : private TriangleStorage, public btBvhTriangleMeshShape {
public:
    explicit OwningTriangleMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : TriangleStorage{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

Vec3 centroid(const std::vector<Vec3>& points) {
    Vec3 sum(0.0f);
    for (const Vec3& point : points) {
        sum += point;
    }
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

} // namespace

// The old mesh is dropped before the new points are tried, so a failure leaves empty arrays and
// createShape then returns an empty shape. shapeChanged is called on that path too, or the
// previous shape would stay in use.
void MeshCollider::setConvexHull(std::vector<Vec3> points) {
    m_convex = true;
    m_vertices.clear();
    m_indices.clear();
    btConvexHullComputer hull;
    // This also keeps points[0] from being read in an empty vector.
    if (points.size() >= 4) {
        hull.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0.0f, 0.0f);
    }
    // The smallest closed solid, a tetrahedron, has four faces. When compute was skipped the face
    // list is empty and ends up here as well.
    if (hull.faces.size() < 4) {
        Log::error(fmt::format("MeshCollider on '{}': a convex hull needs at least four points off one plane",
                               gameObject().name()));
        shapeChanged();
        return;
    }
    for (int i = 0; i < hull.vertices.size(); ++i) {
        m_vertices.push_back(toGlm(hull.vertices[i]));
    }
    // The average of a convex solid's corners lies inside it, which gives the winding test below a
    // point to face away from.
    const Vec3 inside = centroid(m_vertices);
    for (int face = 0; face < hull.faces.size(); ++face) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
        std::vector<int> polygon;
        // Follows the edges round the face until it is back at the first one, gathering one corner
        // per edge.
        for (const btConvexHullComputer::Edge* edge = first;;) {
            polygon.push_back(edge->getTargetVertex());
            edge = edge->getNextEdgeOfFace();
            if (edge == first) {
                break;
            }
        }
        // Splits the face into a fan around its first corner: a face with corners 0, 1, 2, 3
        // becomes triangles 0 1 2 and 0 2 3.
        for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
            int a = polygon[0];
            int b = polygon[k];
            int c = polygon[k + 1];
            const Vec3 normal = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // A normal pointing towards the inner point means the triangle is wound inwards, so
            // two corners are swapped. closestPointLocal relies on this outward winding.
            if (glm::dot(normal, m_vertices[a] - inside) < 0.0f) {
                std::swap(b, c);
            }
            m_indices.insert(m_indices.end(), {a, b, c});
        }
    }
    shapeChanged();
}

// Everything is checked before a member is written, so a rejected mesh leaves the current one in
// place.
bool MeshCollider::setTriangleMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        Log::error(fmt::format("MeshCollider on '{}': {} indices is not a whole number of triangles",
                               gameObject().name(), indices.size()));
        return false;
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            Log::error(fmt::format("MeshCollider on '{}': index {} is outside the {} vertices",
                                   gameObject().name(), index, vertices.size()));
            return false;
        }
    }
    m_convex = false;
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    shapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale, bool allowConcave) const {
    if (m_indices.empty()) {
        return std::make_unique<btEmptyShape>();
    }
    if (!m_convex && allowConcave) {
        auto triangles = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i < m_indices.size(); i += 3) {
            // The scale is baked into the triangles, so the Bullet shape itself keeps a scaling of
            // one.
            triangles->addTriangle(toBt(m_vertices[m_indices[i]] * scale),
                                   toBt(m_vertices[m_indices[i + 1]] * scale),
                                   toBt(m_vertices[m_indices[i + 2]] * scale));
        }
        return std::make_unique<OwningTriangleMeshShape>(std::move(triangles));
    }
    if (!m_convex) {
        Log::error(
            fmt::format("MeshCollider on '{}': a triangle mesh on a body or trigger uses its convex hull",
                        gameObject().name()));
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& vertex : m_vertices) {
        // Passing false puts off the bounds update, which is then done once for all the points
        // instead of once per point.
        hull->addPoint(toBt(vertex * scale), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    if (allowConcave) {
        // A static hull's faces, worked out once, let rays be cast at it in closed form. A body's
        // hull goes without: with faces on both sides of a contact Bullet clips them against each
        // other instead of running GJK, which would change how bodies meet.
        hull->initializePolyhedralFeatures();
    }
    return hull;
}

Vec3 MeshCollider::closestPointLocal(const Vec3& point, const Vec3& scale) const {
    std::vector<Vec3> scaled(m_vertices.size());
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        scaled[i] = m_vertices[i] * scale;
    }
    // A point behind or on every face plane is inside the hull and is its own closest point. A
    // triangle mesh has no such inside, so it goes straight to the surface search.
    if (m_convex && !m_indices.empty()) {
        bool inside = true;
        for (std::size_t i = 0; i + 2 < m_indices.size() && inside; i += 3) {
            const Vec3& a = scaled[m_indices[i]];
            const Vec3 normal = glm::cross(scaled[m_indices[i + 1]] - a, scaled[m_indices[i + 2]] - a);
            inside = glm::dot(normal, point - a) <= 0.0f;
        }
        if (inside) {
            return point;
        }
    }
    return shape_geometry::closestPointOnMesh(point, scaled, m_indices);
}

void MeshCollider::appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                                        std::vector<int>& indices) const {
    // Indices are shifted past the vertices already in the list: with 8 there, index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vec3& vertex : m_vertices) {
        vertices.push_back(vertex * scale);
    }
    for (int index : m_indices) {
        indices.push_back(base + index);
    }
}

// Measures the axis-aligned box around the scaled vertices, not the solid: a corner tetrahedron
// with legs of 1 gives 1, though it encloses a sixth of that. Taking the minimum and maximum after
// scaling keeps the sizes from going negative under a negative scale.
float MeshCollider::volume(const Vec3& scale) const {
    if (m_vertices.empty()) {
        return 0.0f;
    }
    Vec3 min = m_vertices.front() * scale;
    Vec3 max = min;
    for (const Vec3& vertex : m_vertices) {
        min = glm::min(min, vertex * scale);
        max = glm::max(max, vertex * scale);
    }
    const Vec3 size = max - min;
    return size.x * size.y * size.z;
}

} // namespace engine
