/*
 * Answers ray and overlap questions against two Bullet worlds, m_world and m_triggers. A ray walks
 * each world's broad phase with a RayCaster, which solves primitives itself or hands the object to
 * Bullet, and a RayCollector turns what is met into RaycastHit values. Overlaps run Bullet's
 * contact test with an OverlapCollector. Both collectors take an accept test and apply it twice:
 * to whole objects before the costly work, and to the single collider that was hit. colliderOf
 * links the two sides, mapping a Bullet object and child index back to a Collider.
 */
#include "platform/physics/PhysicsQueries.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayShapes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>

namespace engine {
namespace {

// Longer rays lose too much float precision in Bullet's casts.
constexpr float kMaxRayLength = 10000.0f;

bool registered(const Collider& collider) {
    return collider.isActiveAndEnabled() && !collider.isMarkedForDestroy();
}

// The cheap tests first: registration walks the collider's parents.
bool queryable(const Collider& collider, int layerMask, bool hitTriggers) {
    return inLayerMask(collider.gameObject().layer(), layerMask) && (hitTriggers || !collider.isTrigger()) &&
           registered(collider);
}

// Whether `accept` passes any collider of `object`, decided in the broad phase so that the narrow phase
// never runs for objects that could only be thrown away after it (a ground ray meeting the fighter's
// own legs). A body's colliders can differ in layer: it passes when one of them does, and each of
// its hits is checked again.
template <typename Accept>
bool mayAccept(const btCollisionObject& object, const Accept& accept) {
    // A compound body has one collider to try per child shape, and a body with a plain shape has
    // one, at index 0. Objects with any other user index have no collider to offer and are
    // refused.
    int children = 0;
    switch (object.getUserIndex()) {
    case kColliderObject:
        children = 1;
        break;
    case kBodyObject:
        children = object.getCollisionShape()->isCompound()
                       ? static_cast<const btCompoundShape*>(object.getCollisionShape())->getNumChildShapes()
                       : 1;
        break;
    default:
        return false;
    }
    for (int child = 0; child < children; ++child) {
        const Collider* collider = PhysicsQueries::colliderOf(&object, child);
        if (collider != nullptr && accept(*collider)) {
            return true;
        }
    }
    return false;
}

// Sorting by instance id puts repeats of a collider side by side, which std::unique needs, and
// makes the order independent of where the colliders lie in memory.
void sortUnique(std::vector<Collider*>& colliders) {
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
}

// Collects ray hits in one of two ways. With keepAll it holds one hit per collider, the nearest,
// and leaves m_closestHitFraction alone so that farther objects are still reported. Without it, it
// holds the single nearest hit and lowers that fraction, which lets later casts be cut short.
template <typename Accept>
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, float length, Accept accept, bool keepAll)
        : m_from(from), m_to(to), m_length(length), m_accept(std::move(accept)), m_keepAll(keepAll) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject), m_accept);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        // A body's colliders are told apart by child index, which arrives in the triangle field. A
        // lone collider's object needs no index: for a mesh that field would hold a real triangle
        // number.
        const int child = object->getUserIndex() == kBodyObject && result.m_localShapeInfo != nullptr
                              ? result.m_localShapeInfo->m_triangleIndex
                              : -1;
        Collider* collider = PhysicsQueries::colliderOf(object, child);
        if (collider == nullptr || !m_accept(*collider)) {
            // Handing back the unchanged fraction makes a refused hit count for nothing, so a
            // collider behind it can still be found.
            return m_closestHitFraction;
        }
        const btScalar fraction = result.m_hitFraction;
        RaycastHit hit;
        // The fraction runs from 0 at the start of the ray to 1 at its end: 0.25 on a ray of
        // length 8 gives a distance of 2.
        hit.point = toGlm(m_from.lerp(m_to, fraction));
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = toGlm(normal.normalized());
        hit.distance = fraction * m_length;
        hit.collider = collider;
        hit.rigidbody = object->getUserIndex() == kBodyObject
                            ? static_cast<Rigidbody*>(object->getUserPointer())
                            : collider->attachedRigidbody();
        if (m_keepAll) {
            // A collider can be reported more than once, for example by several triangles of a
            // mesh, so a later hit replaces the kept one only when it is nearer.
            auto same = std::find_if(m_hits.begin(), m_hits.end(),
                                     [&](const RaycastHit& kept) { return kept.collider == collider; });
            if (same == m_hits.end()) {
                m_hits.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
            m_collisionObject = object;
            return fraction;
        }
        // The closest fraction starts at 1, so a hit exactly at the end of the ray is not less
        // than it; the empty check lets that hit in.
        if (fraction < m_closestHitFraction || m_hits.empty()) {
            m_closestHitFraction = fraction;
            m_collisionObject = object;
            m_hits.assign(1, hit);
        }
        return fraction;
    }

    std::vector<RaycastHit>& hits() { return m_hits; }

private:
    btVector3 m_from;
    btVector3 m_to;
    float m_length;
    Accept m_accept;
    bool m_keepAll;
    std::vector<RaycastHit> m_hits;
};

// Bullet's world ray test with the primitives met solved in closed form (see RayShapes): the same
// broad-phase walk and filter, and the same hits reported the same way, give or take Bullet's own
// tolerance of about a centimetre. Other shapes are cast by Bullet.
class RayCaster final : public btBroadphaseRayCallback {
public:
    RayCaster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : m_from(from), m_to(to), m_result(result) {
        m_fromTransform.setIdentity();
        m_fromTransform.setOrigin(from);
        m_toTransform.setIdentity();
        m_toTransform.setOrigin(to);
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_result.m_closestHitFraction == 0.0f) {
            return false; // nothing can come nearer
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The filter runs first, so a refused object costs no cast. Bullet's general test runs
        // only when castAtPrimitives declined the object, which keeps it from being reported by
        // both.
        if (m_result.needsCollision(object->getBroadphaseHandle()) && !castAtPrimitives(*object)) {
            btCollisionWorld::rayTestSingle(m_fromTransform, m_toTransform, object,
                                            object->getCollisionShape(), object->getWorldTransform(),
                                            m_result);
        }
        return true;
    }

private:
    // Casts at the object when all its shapes are primitives; false, having reported nothing, when not.
    bool castAtPrimitives(const btCollisionObject& object) {
        const btCollisionShape& shape = *object.getCollisionShape();
        const btTransform& placement = object.getWorldTransform();
        if (!shape.isCompound()) {
            return cast(object, shape, placement, -1);
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // The closed-form path places children by their transforms alone, so a compound with a
        // scaling of its own is left to Bullet.
        if (compound.getLocalScaling() != btVector3(1.0f, 1.0f, 1.0f)) {
            return false;
        }
        // All children are checked before the first is cast. Otherwise an unsupported child found
        // midway would send the whole compound to Bullet after some of its hits had already been
        // reported.
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            if (!castsInClosedForm(*compound.getChildShape(child))) {
                return false;
            }
        }
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            if (!cast(object, *compound.getChildShape(child), placement * compound.getChildTransform(child),
                      child)) {
                return false;
            }
        }
        return true;
    }

    bool cast(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& placement,
              int child) {
        // False means only that the shape has no closed form here; a miss returns true, because
        // the question has been answered and Bullet need not ask it again.
        RayShapeHit hit;
        switch (castRayAtPrimitive(shape, placement, m_from, m_to, m_result.m_closestHitFraction, hit)) {
        case RayShapeResult::Unsupported:
            return false;
        case RayShapeResult::Miss:
            return true;
        case RayShapeResult::Hit:
            break;
        }
        // As Bullet reports a compound's child: by its index, in the triangle field.
        btCollisionWorld::LocalShapeInfo childInfo;
        childInfo.m_shapePart = -1;
        childInfo.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &childInfo : nullptr, hit.normal,
                                                hit.fraction);
        // The flag says the normal is already in world space, so the collector does not rotate it
        // by the object's transform.
        m_result.addSingleResult(result, true);
        return true;
    }

    btVector3 m_from;
    btVector3 m_to;
    btTransform m_fromTransform;
    btTransform m_toTransform;
    btCollisionWorld::RayResultCallback& m_result;
};

// Gathers the colliders that touch one object, m_self. The same collider may be added several
// times, once per contact point, so callers pass the result through sortUnique.
template <typename Accept>
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& self, Accept accept)
        : m_self(&self), m_accept(std::move(accept)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != m_self && mayAccept(*object, m_accept);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int /*part0*/,
                             int index0, const btCollisionObjectWrapper* second, int /*part1*/,
                             int index1) override {
        // Bullet also reports points where the shapes are merely close, with a positive distance
        // between them. Only touching, at 0, or penetrating, below 0, counts as an overlap.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // The object under test may come as either side of the pair, so the other object and its
        // child index must be taken from the same, opposite side.
        const bool selfFirst = first->getCollisionObject() == m_self;
        const btCollisionObject* other =
            selfFirst ? second->getCollisionObject() : first->getCollisionObject();
        const int child = other->getUserIndex() == kBodyObject ? (selfFirst ? index1 : index0) : -1;
        Collider* collider = PhysicsQueries::colliderOf(other, child);
        if (collider != nullptr && m_accept(*collider)) {
            m_found.push_back(collider);
        }
        return 0.0f;
    }

    std::vector<Collider*>& found() { return m_found; }

private:
    const btCollisionObject* m_self;
    Accept m_accept;
    std::vector<Collider*> m_found;
};

} // namespace

// The user index tells what type the user pointer holds, so it must be looked at before the cast.
// Only a body uses childIndex, to choose among its colliders; for a lone collider it is ignored.
Collider* PhysicsQueries::colliderOf(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex()) {
    case kColliderObject:
        return static_cast<Collider*>(object->getUserPointer());
    case kBodyObject:
        return static_cast<const Rigidbody*>(object->getUserPointer())->colliderAt(childIndex);
    default:
        return nullptr;
    }
}

bool PhysicsQueries::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                             bool hitTriggers, RaycastHit& hit) const {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too, along with zero and
    // negative ones. The length check keeps the division below away from a zero direction.
    if (length < 1e-6f || !(maxDistance > 0.0f)) {
        return false;
    }
    const float distance = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = toBt(origin);
    // The direction is normalized here, so its length has no effect on the reach: (0, 0, 2) with a
    // distance of 5 ends 5 units away, and hit.distance is in world units.
    const btVector3 to = toBt(origin + direction / length * distance);
    RayCollector collector(
        from, to, distance,
        [=](const Collider& collider) { return queryable(collider, layerMask, hitTriggers); }, false);
    RayCaster caster(from, to, collector);
    m_world.getBroadphase()->rayTest(from, to, caster);
    // The same caster and collector go on into the trigger world, so the nearest fraction found
    // among the solids carries over and a trigger wins only by being nearer.
    if (hitTriggers) {
        m_triggers.getBroadphase()->rayTest(from, to, caster);
    }
    if (collector.hits().empty()) {
        return false;
    }
    // The caller's hit is written only on success; after a false return it still holds what it
    // held before.
    hit = collector.hits().front();
    return true;
}

// Works as raycast does, but with keepAll set: the result has one entry per collider, and is empty
// for a direction or distance that raycast would refuse.
std::vector<RaycastHit> PhysicsQueries::raycastAll(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, int layerMask, bool hitTriggers) const {
    const float length = glm::length(direction);
    if (length < 1e-6f || !(maxDistance > 0.0f)) {
        return {};
    }
    const float distance = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * distance);
    RayCollector collector(
        from, to, distance,
        [=](const Collider& collider) { return queryable(collider, layerMask, hitTriggers); }, true);
    RayCaster caster(from, to, collector);
    m_world.getBroadphase()->rayTest(from, to, caster);
    if (hitTriggers) {
        m_triggers.getBroadphase()->rayTest(from, to, caster);
    }
    std::vector<RaycastHit> hits = std::move(collector.hits());
    // The hits were gathered in the order the broad phase met them, so they are sorted nearest
    // first. Equal distances fall back to the instance id, which keeps ties in a fixed order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->instanceId() < b.collider->instanceId();
    });
    return hits;
}

std::vector<Collider*> PhysicsQueries::overlapSphere(const Vec3& center, float radius, int layerMask,
                                                     bool hitTriggers) const {
    // A zero or negative radius becomes a tiny sphere, so the call then works as a test of a
    // point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to a world; it lives on the stack for this call and only lends the
    // contact tests its shape and position.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector collector(
        probe, [=](const Collider& collider) { return queryable(collider, layerMask, hitTriggers); });
    m_world.contactTest(&probe, collector);
    if (hitTriggers) {
        m_triggers.contactTest(&probe, collector);
    }
    sortUnique(collector.found());
    // found() returns a reference to the collector's own vector, so the move is needed to hand it
    // over without copying.
    return std::move(collector.found());
}

// Tests the trigger with its own Bullet object, which must exist, since m_object is dereferenced
// unchecked. Layers are matched through the collision matrix instead of a caller's mask, and other
// triggers are accepted as well as solids.
std::vector<Collider*> PhysicsQueries::triggerOverlaps(Collider& trigger, const LayerMatrix& layers) const {
    const int layer = trigger.gameObject().layer();
    // Null for a trigger without a body. Such a trigger accepts only colliders that have one,
    // while a trigger on a body accepts those without a body or on a different one.
    const Rigidbody* body = trigger.m_owner;
    OverlapCollector collector(*trigger.m_object, [&](const Collider& other) {
        // As in the usual engines, at least one side needs a body, and a body does not report itself.
        return &other != &trigger && layers.collides(layer, other.gameObject().layer()) &&
               (body != nullptr || other.m_owner != nullptr) && (body == nullptr || other.m_owner != body) &&
               registered(other);
    });
    // Both worlds are tested with one collector, so solids and triggers end up in a single list,
    // sorted and free of repeats.
    m_world.contactTest(trigger.m_object.get(), collector);
    m_triggers.contactTest(trigger.m_object.get(), collector);
    sortUnique(collector.found());
    return std::move(collector.found());
}

} // namespace engine
