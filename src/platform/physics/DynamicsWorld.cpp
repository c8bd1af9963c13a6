#include "platform/physics/DynamicsWorld.h"

#include "platform/physics/ContactMaterial.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {
namespace {

// The first thing a body's swept sphere closes on, as Bullet's own continuous collision finds it
// (same filters, only objects that respond to contacts). With a time step, the approach is
// measured against the other body's own motion over that step; without one, by the body's own
// motion alone, as Bullet measures it.
class ClosingSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // The sweep of `me` from its pose to `predicted` in `world`.
    ClosingSweep(btCollisionWorld& world, btRigidBody& me, const btTransform& predicted, btScalar timeStep)
        : ClosestConvexResultCallback(me.getWorldTransform().getOrigin(), predicted.getOrigin()),
          m_world(world), m_me(me), m_predicted(predicted), m_timeStep(timeStep),
          m_pairs(*world.getBroadphase()->getOverlappingPairCache()), m_dispatcher(*world.getDispatcher()) {
        m_allowedPenetration = world.getDispatchInfo().m_allowedCcdPenetration;
        m_collisionFilterGroup = me.getBroadphaseProxy()->m_collisionFilterGroup;
        m_collisionFilterMask = me.getBroadphaseProxy()->m_collisionFilterMask;
    }

    // Whether `body`, moving to `predicted` over the step, moves far enough to be swept (Bullet's
    // rule: further than its motion threshold, with a convex shape).
    static bool isFast(const btCollisionWorld& world, const btRigidBody& body, const btTransform& predicted) {
        const btScalar squareMotion =
            (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
        return world.getDispatchInfo().m_useContinuous && body.getCcdSquareMotionThreshold() > 0.0f &&
               body.getCcdSquareMotionThreshold() < squareMotion && body.getCollisionShape()->isConvex();
    }

    // Sweeps the body's swept sphere, its turn left out as Bullet leaves it out; true when it closes
    // on something before the step's end.
    bool run() {
        const btSphereShape sphere(m_me.getCcdSweptSphereRadius());
        btTransform to = m_predicted;
        to.setBasis(m_me.getWorldTransform().getBasis());
        m_world.convexSweepTest(&sphere, m_me.getWorldTransform(), to, *this);
        return hasHit() && m_closestHitFraction < 1.0f;
    }

    btScalar m_allowedPenetration = 0.0f;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == &m_me || !ClosestConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        if (m_pairs.getOverlapFilterCallback() != nullptr &&
            !m_pairs.needsBroadphaseCollision(proxy, m_me.getBroadphaseHandle())) {
            return false;
        }
        return m_dispatcher.needsCollision(&m_me, other) && m_dispatcher.needsResponse(&m_me, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* other = result.m_hitCollisionObject;
        if (other == &m_me || !other->hasContactResponse()) {
            return 1.0f;
        }
        btVector3 approach = m_convexToWorld - m_convexFromWorld;
        const btRigidBody* body = btRigidBody::upcast(other);
        if (m_timeStep > 0.0f && body != nullptr) {
            approach -= body->getLinearVelocity() * m_timeStep;
        }
        // Moving apart, or alongside: no time of impact (nor for a slight closing, which the
        // contacts of the next step handle).
        if (result.m_hitNormalLocal.dot(approach) >= -m_allowedPenetration) {
            return 1.0f;
        }
        // Which of a body's colliders was met, for its material.
        m_hitChild = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int m_hitChild = -1;

private:
    btCollisionWorld& m_world;
    btRigidBody& m_me;
    btTransform m_predicted;
    btScalar m_timeStep;
    btOverlappingPairCache& m_pairs;
    btDispatcher& m_dispatcher;
};

} // namespace

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getUserIndex() != kBodyObject || body->isStaticOrKinematicObject()) {
            continue;
        }
        const float limit = static_cast<const Rigidbody*>(body->getUserPointer())->maxAngularVelocity();
        const btVector3 spin = body->getAngularVelocity();
        const btScalar speed = spin.length();
        if (speed > limit) {
            body->setAngularVelocity(spin * (limit / speed));
        }
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1.0f);
        if (body.isActive() && !body.isStaticOrKinematicObject()) {
            moveBody(body, timeStep);
        }
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar /*timeStep*/) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1.0f);
        if (body.isActive() && !body.isStaticOrKinematicObject()) {
            addPredictiveContact(body);
        }
    }
}

void DynamicsWorld::addPredictiveContact(btRigidBody& body) {
    // The motion the step's prediction (Bullet's predictUnconstraintMotion) has just integrated,
    // from the same velocities: Bullet integrates it a second time here.
    const btTransform& predicted = body.getInterpolationWorldTransform();
    const btTransform& current = body.getWorldTransform();
    if (!ClosingSweep::isFast(*this, body, predicted)) {
        return;
    }
    ClosingSweep sweep(*this, body, predicted, 0.0f);
    if (!sweep.run()) {
        return;
    }
    // As Bullet places it: a point at the sphere's centre where the sweep meets the other object,
    // whose distance along the normal is what the body may still move before it touches.
    const btCollisionObject* other = sweep.m_hitCollisionObject;
    const btVector3 travel = (predicted.getOrigin() - current.getOrigin()) * sweep.m_closestHitFraction;
    const btScalar distance = travel.dot(-sweep.m_hitNormalWorld);
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, other);
    m_predictiveManifolds.push_back(manifold);
    const btVector3 worldPointB = current.getOrigin() + travel;
    const btVector3 localPointB = other->getWorldTransform().inverse() * worldPointB;
    const btManifoldPoint point(btVector3(0.0f, 0.0f, 0.0f), localPointB, sweep.m_hitNormalWorld, distance);
    btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
    // The materials of the colliders that are about to touch, combined as touching ones are; no
    // bounce, as Bullet's own contact ahead of time has none.
    added.m_combinedRestitution = 0.0f;
    added.m_combinedFriction =
        combinedMaterial(contactMaterialOf(body, -1), contactMaterialOf(*other, sweep.m_hitChild)).friction;
    added.m_positionWorldOnA = current.getOrigin();
    added.m_positionWorldOnB = worldPointB;
}

void DynamicsWorld::moveBody(btRigidBody& body, btScalar timeStep) {
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    if (ClosingSweep::isFast(*this, body, predicted)) {
        ClosingSweep sweep(*this, body, predicted, timeStep);
        if (sweep.run()) {
            // As in Bullet: the body stops where it would meet the other; the contacts of the next
            // step take it from there.
            body.predictIntegratedTransform(timeStep * sweep.m_closestHitFraction, predicted);
            body.setHitFraction(0.0f);
            body.proceedToTransform(predicted);
            return;
        }
    }
    body.proceedToTransform(predicted);
}

} // namespace engine
