/*
 * Derives a sphere's Bullet shape, nearest points, triangles and volume from one radius times the
 * largest scale axis, and reports a changed radius through shapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/ShapeGeometry.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

void SphereCollider::setRadius(float radius) {
    const float positive = std::abs(radius);
    // Compared after the sign is dropped, so setting -0.5 on a radius of 0.5 does not count as a
    // change.
    if (positive != m_radius) {
        m_radius = positive;
        shapeChanged();
    }
}

float SphereCollider::scaledRadius(const Vec3& scale) const {
    return m_radius * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale,
                                                              bool /*allowConcave*/) const {
    // The floor keeps Bullet's radius above zero when the radius or scale is zero; the other
    // methods use the unfloored value.
    return std::make_unique<btSphereShape>(std::max(scaledRadius(scale), 1e-4f));
}

Vec3 SphereCollider::closestPointLocal(const Vec3& point, const Vec3& scale) const {
    const float radius = scaledRadius(scale);
    const float distance = glm::length(point);
    return distance <= radius ? point : point * (radius / distance);
}

void SphereCollider::appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                                          std::vector<int>& indices) const {
    shape_geometry::appendCapsule(scaledRadius(scale), 0.0f, 1, vertices, indices);
}

float SphereCollider::volume(const Vec3& scale) const {
    const float radius = scaledRadius(scale);
    return 4.0f / 3.0f * kPi * radius * radius * radius;
}

} // namespace engine
