/*
 * Describes a capsule as a core segment through the local origin, thickened by a radius. The
 * Bullet shape, nearest point, triangles and volume all take their scaled dimensions from one
 * helper, so they agree on when the segment shrinks to nothing. The setters store non-negative
 * sizes and an axis index from 0 to 2, then report the shape as changed.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/log/Log.h"
#include "platform/physics/ShapeGeometry.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <fmt/format.h>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction)
    : m_radius(std::abs(radius)), m_height(std::abs(height)), m_direction(direction) {
    if (direction < 0 || direction > 2) {
        Log::error(
            fmt::format("CapsuleCollider direction must be 0, 1 or 2, got {}; using 1 (Y)", direction));
        m_direction = 1;
    }
}

void CapsuleCollider::setRadius(float radius) {
    m_radius = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    m_height = std::abs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    // A rejected value leaves the previous axis in place: m_direction indexes vector components,
    // so it must stay within 0 to 2.
    if (direction < 0 || direction > 2) {
        Log::error(fmt::format("CapsuleCollider direction must be 0, 1 or 2, got {}", direction));
        return;
    }
    m_direction = direction;
    shapeChanged();
}

Vec3 CapsuleCollider::axis() const {
    Vec3 axis(0.0f);
    axis[m_direction] = 1.0f;
    return axis;
}

// Radius 0.5 and height 2 along Y at scale (1, 2, 3) give radius 1.5 and a scaled half height of
// 2, leaving a half segment of 0.5. The clamp at zero handles caps that would overlap.
void CapsuleCollider::scaledSize(const Vec3& scale, float& radius, float& halfSegment) const {
    const float along = scale[m_direction];
    const float across = std::max(scale[(m_direction + 1) % 3], scale[(m_direction + 2) % 3]);
    radius = m_radius * across;
    halfSegment = std::max(0.0f, m_height * along * 0.5f - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale,
                                                               bool /*allowConcave*/) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    scaledSize(scale, radius, halfSegment);
    radius = std::max(radius, 1e-4f);
    if (halfSegment <= 0.0f) {
        return std::make_unique<btSphereShape>(radius);
    }
    // Bullet's capsule height is the distance between the cap centres, hence twice the half
    // segment and not the full height. The plain btCapsuleShape lies along Y.
    switch (m_direction) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfSegment);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfSegment);
    default:
        return std::make_unique<btCapsuleShape>(radius, 2.0f * halfSegment);
    }
}

Vec3 CapsuleCollider::closestPointLocal(const Vec3& point, const Vec3& scale) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    scaledSize(scale, radius, halfSegment);
    const Vec3 direction = axis();
    const Vec3 onSegment = direction * std::clamp(glm::dot(point, direction), -halfSegment, halfSegment);
    const Vec3 offset = point - onSegment;
    const float distance = glm::length(offset);
    // A point on the axis has zero distance and returns here unchanged, so the division only runs
    // for a distance above the radius.
    return distance <= radius ? point : onSegment + offset * (radius / distance);
}

void CapsuleCollider::appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                                           std::vector<int>& indices) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    scaledSize(scale, radius, halfSegment);
    shape_geometry::appendCapsule(radius, halfSegment, m_direction, vertices, indices);
}

float CapsuleCollider::volume(const Vec3& scale) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    scaledSize(scale, radius, halfSegment);
    // A cylinder plus the two caps as one sphere; with no segment left, just the sphere remains.
    return kPi * radius * radius * (2.0f * halfSegment + 4.0f / 3.0f * radius);
}

} // namespace engine
