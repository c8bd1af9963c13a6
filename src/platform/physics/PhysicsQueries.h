#pragma once

// Ray casts and overlap tests on a Bullet world, filtered by the engine's layers and trigger flags.
// Used only inside platform/physics; PhysicsWorld offers them to the game.

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

class Collider;

// Tags in btCollisionObject::getUserIndex() that say what the user pointer holds.
inline constexpr int kColliderObject = 1; // a Collider with an object of its own (static or trigger)
inline constexpr int kBodyObject = 2;     // a Rigidbody, whose colliders are children of its shape

class PhysicsQueries {
public:
    // Queries on the bodies and solid colliders of `world` and the triggers of `triggers`, which
    // must both outlive this object.
    PhysicsQueries(btCollisionWorld& world, btCollisionWorld& triggers)
        : m_world(world), m_triggers(triggers) {}

    // The collider behind a collision object, given the child index Bullet reported (ignored for a
    // body with one collider); null for an unknown index or an object that is not the engine's.
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);

    // Closest hit of the ray within maxDistance on the layers of `layerMask`; see PhysicsWorld::raycast.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit& hit) const;
    // Every collider the ray meets (closest hit each), nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       int layerMask, bool hitTriggers) const;
    // Colliders whose shapes come within `radius` of `center`, ordered by instance id.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask,
                                         bool hitTriggers) const;
    // Colliders that `trigger` reports now: overlapping it, on layers it collides with, with a body on
    // at least one side and not part of its own body; ordered by instance id.
    std::vector<Collider*> triggerOverlaps(Collider& trigger, const LayerMatrix& layers) const;

private:
    btCollisionWorld& m_world;
    btCollisionWorld& m_triggers;
};

} // namespace engine
