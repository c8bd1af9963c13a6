#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere of `radius` around the collider's centre; the largest scale axis scales it.
class SphereCollider final : public Collider {
    KA_COMPONENT(SphereCollider)
public:
    // A sphere of `radius` metres, 0.5 by default; a negative radius counts as positive.
    explicit SphereCollider(float radius = 0.5f) : m_radius(std::abs(radius)) {}
    SphereCollider(const SphereCollider&) = default;

    // The radius before the object's scale (a negative value set counts as positive).
    float radius() const { return m_radius; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool allowConcave) const override;
    Vec3 closestPointLocal(const Vec3& point, const Vec3& scale) const override;
    void appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    float volume(const Vec3& scale) const override;

private:
    float scaledRadius(const Vec3& scale) const;

    float m_radius;
};

} // namespace engine
