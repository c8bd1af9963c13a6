/*
 * Links a collider component to the physics world and caches its Bullet shape. Enabling registers
 * it, and while registered its setters notify the world; shape() rebuilds lazily when settings,
 * scale or the permission for concave geometry differ from the cached ones. Subclasses supply
 * geometry in the collider's frame, which the queries here carry to and from world space.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {

Collider::Collider() = default;

// Only the settings are copied. World, owner, cached shape and collision object start from their
// defaults, so the copy has to register and build its own.
Collider::Collider(const Collider& other)
    : Component(other), m_isTrigger(other.m_isTrigger), m_center(other.m_center),
      m_friction(other.m_friction), m_restitution(other.m_restitution) {}

Collider::~Collider() {
    if (m_world != nullptr) {
        m_world->forgetCollider(*this);
    }
}

void Collider::OnEnable() {
    m_world = &PhysicsWorld::current();
    m_world->addCollider(*this);
}

void Collider::OnDisable() {
    if (m_world != nullptr) {
        PhysicsWorld* world = m_world;
        world->removeCollider(*this);
        m_world = nullptr;
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger != m_isTrigger) {
        m_isTrigger = trigger;
        shapeChanged();
    }
}

void Collider::setCenter(const Vec3& center) {
    if (center != m_center) {
        m_center = center;
        shapeChanged();
    }
}

void Collider::setFriction(float friction) {
    // Friction is no part of the shape, so the world is told without marking the cached shape
    // dirty.
    m_friction = std::max(friction, 0.0f);
    if (m_world != nullptr) {
        m_world->colliderChanged(*this);
    }
}

void Collider::setRestitution(float restitution) {
    m_restitution = std::clamp(restitution, 0.0f, 1.0f);
    if (m_world != nullptr) {
        m_world->colliderChanged(*this);
    }
}

void Collider::shapeChanged() {
    m_shapeDirty = true;
    if (m_world != nullptr) {
        m_world->colliderChanged(*this);
    }
}

// A disabled body does not end the search: with one on this object and an enabled one on its
// parent, the parent's is returned.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* at = &transform(); at != nullptr; at = at->parent()) {
        for (Rigidbody* body : at->gameObject().getComponents<Rigidbody>()) {
            if (body->isActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

Pose Collider::framePose() const {
    return {transform().transformPoint(m_center), transform().rotation()};
}

Vec3 Collider::worldScale() const {
    // Mirrored objects have negative scale; the shapes need positive dimensions.
    return glm::abs(transform().lossyScale());
}

// A rebuild destroys the previous shape, so a reference returned earlier must not be used after
// it.
btCollisionShape& Collider::shape() {
    const Vec3 scale = worldScale();
    const bool concave = !m_isTrigger && m_owner == nullptr;
    if (!m_shape || m_shapeDirty || scale != m_shapeScale || concave != m_shapeConcave) {
        m_shape = createShape(scale, concave);
        m_shapeScale = scale;
        m_shapeConcave = concave;
        m_shapeDirty = false;
    }
    return *m_shape;
}

Vec3 Collider::closestPoint(const Vec3& point) const {
    const Pose pose = framePose();
    // The pose carries no scale, so undoing rotation and position leaves the point in scaled
    // units, as closestPointLocal expects.
    const Vec3 local = glm::inverse(pose.rotation) * (point - pose.position);
    return pose.position + pose.rotation * closestPointLocal(local, worldScale());
}

Bounds Collider::bounds() const {
    const Vec3 scale = worldScale();
    const Pose pose = framePose();
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* used = m_shape.get();
    // This method is const and cannot refresh the cache, so a stale or absent shape is replaced by
    // a temporary one that lives until the box has been read.
    if (used == nullptr || m_shapeDirty || scale != m_shapeScale) {
        temporary = createShape(scale, !m_isTrigger && attachedRigidbody() == nullptr);
        used = temporary.get();
    }
    btVector3 min;
    btVector3 max;
    used->getAabb(toBt(pose.position, pose.rotation), min, max);
    return {toGlm(min), toGlm(max)};
}

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Vertices already in the list belong to earlier callers and must not be transformed again.
    const std::size_t firstVertex = vertices.size();
    appendTrianglesLocal(worldScale(), vertices, indices);
    const Pose pose = framePose();
    for (std::size_t i = firstVertex; i < vertices.size(); ++i) {
        vertices[i] = pose.position + pose.rotation * vertices[i];
    }
}

} // namespace engine
