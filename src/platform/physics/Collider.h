#pragma once

#include "platform/physics/Bounds.h"
#include "platform/physics/Pose.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes. A collider with an attached Rigidbody (on its object or an
// ancestor) is part of that body; one without, or whose body is disabled, is static geometry, which
// moves when its transform is moved. A trigger collider has no contact response: it reports the colliders
// (solid or trigger) that overlap it through OnTriggerEnter/OnTriggerExit on the components of its own
// object, when at least one of the two belongs to a body and their layers collide; it also reports the exit
// of a collider that is disabled, deactivated or destroyed inside it. The shape follows the transform's
// scale, which is checked whenever the transform moves.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    // Makes the collider a trigger volume (no contact response) or a solid shape, from the next step.
    void setTrigger(bool trigger);
    // Offset of the shape's centre from the object's origin, in the object's local space (so it is
    // scaled with the object).
    Vec3 center() const { return m_center; }
    void setCenter(const Vec3& center);
    float friction() const { return m_friction; }
    // Friction coefficient, 0.6 by default, negative values counting as 0; two touching colliders use
    // the average of theirs.
    void setFriction(float friction);
    float restitution() const { return m_restitution; }
    // Bounciness from 0 (none, the default) to 1, clamped to that range; two touching colliders use the
    // average of theirs.
    void setRestitution(float restitution);

    // The nearest Rigidbody on this object or an ancestor that is enabled on an active object; null
    // for static geometry.
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to `point` (world space); `point` itself when it is inside a
    // solid shape. A triangle mesh has no inside: it gives the nearest point of its surface.
    Vec3 closestPoint(const Vec3& point) const;
    // The world-space axis-aligned box around the shape as it is now, scale included.
    Bounds bounds() const;

    // Joins the current physics world: queries see the collider at once, bodies and triggers from the
    // next step.
    void OnEnable() override;
    // Leaves the physics world at once, delivering the trigger exits it takes part in; a body it
    // belonged to is rebuilt without it at the next step.
    void OnDisable() override;

protected:
    Collider();
    Collider(const Collider& other);

    // Subclasses call this when a setting that changes the shape was set.
    void shapeChanged();

    // A new Bullet shape for the current settings at `scale`, centred on the collider's frame.
    // `allowConcave` is true only for solid static geometry, the one place Bullet takes a concave shape.
    virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, bool allowConcave) const = 0;
    // The point of the shape nearest to `point`, both in the collider's frame, at `scale`.
    virtual Vec3 closestPointLocal(const Vec3& point, const Vec3& scale) const = 0;
    // Appends the shape's surface as triangles in the collider's frame, wound counter-clockwise seen
    // from outside; curved shapes are tessellated coarsely. Indices count from the start of `vertices`.
    virtual void appendTrianglesLocal(const Vec3& scale, std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const = 0;
    // Rough volume at `scale`, used to share a body's mass between its colliders.
    virtual float volume(const Vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class PhysicsQueries;

    // World pose of the collider's frame: the transform moved by the scaled centre offset.
    Pose framePose() const;
    Vec3 worldScale() const;
    // The shape for the current scale, rebuilt when settings or scale changed.
    btCollisionShape& shape();
    // True when the collider is a collision object of its own (static or trigger).
    bool ownsObject() const { return m_isTrigger || m_owner == nullptr; }
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    bool m_isTrigger = false;
    Vec3 m_center{0.0f};
    float m_friction = 0.6f;
    float m_restitution = 0.0f;

    PhysicsWorld* m_world = nullptr; // set while registered
    Rigidbody* m_owner = nullptr;    // the attached body as last resolved by the world
    std::unique_ptr<btCollisionShape> m_shape;
    Vec3 m_shapeScale{0.0f};
    bool m_shapeConcave = false;
    bool m_shapeDirty = true;
    std::unique_ptr<btCollisionObject> m_object; // own collision object (static or trigger)
    bool m_objectInWorld = false;
    bool m_dirty = true;
    int m_filterLayer = -1;
    std::uint64_t m_syncedStamp = 0;
    // A trigger that had no listener at the last step and so did not look for what was inside it.
    bool m_triggerUnheard = false;
};

} // namespace engine
