#include "platform/physics/DynamicsWorld.h"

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
    ClosingSweep(btRigidBody& me, const btVector3& from, const btVector3& to, btScalar timeStep,
                 btOverlappingPairCache& pairs, btDispatcher& dispatcher)
        : ClosestConvexResultCallback(from, to), m_me(me), m_timeStep(timeStep), m_pairs(pairs),
          m_dispatcher(dispatcher) {}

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
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btRigidBody& m_me;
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
    const btScalar squareMotion = (predicted.getOrigin() - current.getOrigin()).length2();
    if (!getDispatchInfo().m_useContinuous || body.getCcdSquareMotionThreshold() == 0.0f ||
        body.getCcdSquareMotionThreshold() >= squareMotion || !body.getCollisionShape()->isConvex()) {
        return;
    }
    ClosingSweep sweep(body, current.getOrigin(), predicted.getOrigin(), 0.0f,
                       *getBroadphase()->getOverlappingPairCache(), *getDispatcher());
    sweep.m_allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
    sweep.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
    sweep.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
    const btSphereShape sphere(body.getCcdSweptSphereRadius());
    btTransform to = predicted;
    to.setBasis(current.getBasis());
    convexSweepTest(&sphere, current, to, sweep);
    if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f) {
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
    added.m_combinedRestitution = 0.0f;
    added.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, other);
    added.m_positionWorldOnA = current.getOrigin();
    added.m_positionWorldOnB = worldPointB;
}

void DynamicsWorld::moveBody(btRigidBody& body, btScalar timeStep) {
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    const btScalar squareMotion = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
    if (getDispatchInfo().m_useContinuous && body.getCcdSquareMotionThreshold() > 0.0f &&
        body.getCcdSquareMotionThreshold() < squareMotion && body.getCollisionShape()->isConvex()) {
        ClosingSweep sweep(body, body.getWorldTransform().getOrigin(), predicted.getOrigin(), timeStep,
                           *getBroadphase()->getOverlappingPairCache(), *getDispatcher());
        sweep.m_allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
        sweep.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
        sweep.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
        const btSphereShape sphere(body.getCcdSweptSphereRadius());
        btTransform to = predicted;
        to.setBasis(body.getWorldTransform().getBasis());
        convexSweepTest(&sphere, body.getWorldTransform(), to, sweep);
        if (sweep.hasHit() && sweep.m_closestHitFraction < 1.0f) {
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
