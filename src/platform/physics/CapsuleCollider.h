#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A capsule around the collider's centre: `height` is the full length including both caps, along
// the local X, Y or Z axis (`direction` 0, 1 or 2). A height below twice the radius gives a sphere.
// The scale along the axis scales the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
    KA_COMPONENT(CapsuleCollider)
public:
    // Negative sizes count as positive; a direction other than 0, 1 or 2 is logged and Y is used.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1);
    CapsuleCollider(const CapsuleCollider&) = default;

    // Radius and full height in metres before the object's scale (negative values set count as
    // positive).
    float radius() const { return m_radius; }
    void setRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    int direction() const { return m_direction; }
    // Sets the axis (0 = X, 1 = Y, 2 = Z); other values are logged and ignored.
    void setDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool allowConcave) const override;
    Vec3 closestPointLocal(const Vec3& point, const Vec3& scale) const override;
    void appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    float volume(const Vec3& scale) const override;

private:
    // Scaled radius and half length of the segment between the cap centres.
    void scaledSize(const Vec3& scale, float& radius, float& halfSegment) const;
    Vec3 axis() const;

    float m_radius;
    float m_height;
    int m_direction;
};

} // namespace engine
