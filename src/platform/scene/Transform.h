#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object, local to its parent, with the parent-child links.
// World values are computed through the parent chain on demand.
class Transform final : public Object {
public:
    GameObject& gameObject() const { return *m_gameObject; }

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& position);
    void setLocalRotation(const Quat& rotation);
    void setLocalScale(const Vec3& scale);

    Vec3 position() const;
    Quat rotation() const;
    // Product of the scales along the parent chain (no shear is modelled).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& position);
    void setRotation(const Quat& rotation);
    // Sets world position and rotation in one go.
    void setPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    // Local-to-world matrix including scale.
    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    Transform* parent() const { return m_parent; }
    // Moves this object under `parent` (null: to the root of its scene). With worldPositionStays the
    // world pose is kept, otherwise the local pose is.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* child(int index) const { return m_children[static_cast<std::size_t>(index)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    // First direct or indirect child with this name, depth first; null when none.
    Transform* find(std::string_view name) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

    // Increases whenever the local pose of this transform or any ancestor changes.
    std::uint64_t hierarchyStamp() const;

private:
    friend class GameObject;
    friend class Engine;
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    Transform(const Transform& other, GameObject& owner);
    void touch();

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation = identityQuat();
    Vec3 m_localScale{1.0f};
    std::uint64_t m_stamp = 0;
};

} // namespace engine
