/*
 * Turns a box's stored edge lengths into a Bullet shape, a nearest point, triangles and a volume.
 * Each takes the scale as an argument and works from the unscaled size, so a size change need only
 * report the shape as stale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeGeometry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine {
namespace {

// Bullet keeps a box's margin inside its extents; a thin box needs a thinner margin to keep its size.
constexpr float kBoxMargin = 0.04f;

} // namespace

void BoxCollider::setSize(const Vec3& size) {
    const Vec3 positive = glm::abs(size);
    if (positive != m_size) {
        m_size = positive;
        shapeChanged();
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale, bool /*allowConcave*/) const {
    // The floor gives Bullet some thickness even where an edge or scale is zero.
    const Vec3 half = glm::max(m_size * scale * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // With a smallest half extent of 0.02 the margin is 0.005; from 0.16 upwards it is the full
    // 0.04.
    box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

Vec3 BoxCollider::closestPointLocal(const Vec3& point, const Vec3& scale) const {
    const Vec3 half = m_size * scale * 0.5f;
    return glm::clamp(point, -half, half);
}

void BoxCollider::appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                                       std::vector<int>& indices) const {
    shape_geometry::appendBox(m_size * scale * 0.5f, vertices, indices);
}

float BoxCollider::volume(const Vec3& scale) const {
    const Vec3 size = m_size * scale;
    return size.x * size.y * size.z;
}

} // namespace engine
