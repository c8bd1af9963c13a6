#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths in the object's local space) around the collider's centre.
class BoxCollider final : public Collider {
    KA_COMPONENT(BoxCollider)
public:
    // A box of `size`, a metre cube by default; negative edges count as positive.
    explicit BoxCollider(const Vec3& size = Vec3(1.0f)) : m_size(glm::abs(size)) {}
    BoxCollider(const BoxCollider&) = default;

    // The edge lengths before the object's scale (negative values set count as positive).
    Vec3 size() const { return m_size; }
    void setSize(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool allowConcave) const override;
    Vec3 closestPointLocal(const Vec3& point, const Vec3& scale) const override;
    void appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    float volume(const Vec3& scale) const override;

private:
    Vec3 m_size;
};

} // namespace engine
