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
    // The object this transform belongs to; the two live and die together.
    GameObject& gameObject() const { return *m_gameObject; }

    // The pose relative to the parent (the world pose for a root); the rotation is normalised when set.
    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& position);
    void setLocalRotation(const Quat& rotation);
    void setLocalScale(const Vec3& scale);

    // World position and rotation, through the parent chain.
    Vec3 position() const;
    Quat rotation() const;
    // Product of the scales along the parent chain, axis by axis (rotation and shear are ignored).
    Vec3 lossyScale() const;
    // Sets the world position or rotation by changing the local one; a parent scaled to zero on an axis
    // gives a position that is not finite.
    void setPosition(const Vec3& position);
    void setRotation(const Quat& rotation);
    // Sets world position and rotation in one go.
    void setPositionAndRotation(const Vec3& position, const Quat& rotation);

    // The object's +Z, +Y and +X axes in world space, unit length.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    // Local-to-world matrix including scale.
    Mat4 localToWorld() const;
    // A point in this transform's local space (scaled, rotated, moved) in world space.
    Vec3 transformPoint(const Vec3& local) const;
    // A world point in this transform's local space; not finite on an axis scaled to zero.
    Vec3 inverseTransformPoint(const Vec3& world) const;

    // Null for a root.
    Transform* parent() const { return m_parent; }
    // Moves this object under `parent` (null: to the root of its scene), into the parent's scene if it is
    // another. With worldPositionStays the world position and rotation are kept (not the world scale),
    // otherwise the local pose is; OnEnable/OnDisable run when the move changes the object's activity.
    // A parent that is this object or one of its descendants is a programming error (asserted).
    void setParent(Transform* parent, bool worldPositionStays = true);
    // The direct children in the order they were parented; `index` is not checked.
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* child(int index) const { return m_children[static_cast<std::size_t>(index)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    // First direct or indirect child with this name, depth first; null when none (never itself).
    Transform* find(std::string_view name) const;
    // True when `ancestor` is this transform's parent, grand-parent and so on, or this transform itself.
    bool isChildOf(const Transform& ancestor) const;
    // The topmost ancestor; this transform when it has no parent.
    Transform& root();

    // Increases whenever the local position, rotation or scale, or the parent, of this transform or of
    // any ancestor changes; compare it with a value kept earlier to notice a move.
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
