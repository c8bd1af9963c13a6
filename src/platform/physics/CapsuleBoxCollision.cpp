#include "platform/physics/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <new>

namespace engine {
namespace {

// Closer than this the cores touch, and the normal between their closest points means nothing: the
// same bound under which Bullet's GJK hands a pair to its penetration solver.
constexpr btScalar kCoresTouch = 1e-3f;

static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm),
              "the dispatcher's pool hands out blocks sized for Bullet's own algorithms");

} // namespace

SegmentBoxClosest closestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    // The squared distance from a + s (b - a) to the box is convex and, between the s where the
    // point crosses one of the box's six planes, a quadratic: minimise each piece in closed form.
    const btVector3 d = b - a;
    btScalar cuts[8] = {0.0f};
    int count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            continue;
        }
        for (const btScalar plane : {-half[axis], half[axis]}) {
            const btScalar s = (plane - a[axis]) / d[axis];
            if (s > 0.0f && s < 1.0f) {
                cuts[count++] = s;
            }
        }
    }
    for (int i = 2; i < count; ++i) {
        for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j) {
            std::swap(cuts[j], cuts[j - 1]);
        }
    }
    cuts[count++] = 1.0f;

    SegmentBoxClosest best{a, a, BT_LARGE_FLOAT};
    for (int i = 0; i + 1 < count; ++i) {
        const btScalar from = cuts[i];
        const btScalar to = cuts[i + 1];
        const btScalar middle = (from + to) * 0.5f;
        // Within the piece each axis is beyond the same plane or within the slab throughout.
        btScalar quadratic = 0.0f;
        btScalar linear = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar at = a[axis] + middle * d[axis];
            if (at > half[axis] || at < -half[axis]) {
                const btScalar offset = a[axis] - (at > half[axis] ? half[axis] : -half[axis]);
                quadratic += d[axis] * d[axis];
                linear += offset * d[axis];
            }
        }
        // Where the distance is level along the piece (the segment parallel to a face) its middle
        // stands for it, as GJK finds it: a capsule lying flat on a box is held under its centre,
        // not tipped by a contact at one end.
        const btScalar s = quadratic > 0.0f ? std::clamp(-linear / quadratic, from, to) : middle;
        const btVector3 onSegment = a + d * s;
        const btVector3 onBox(std::clamp(onSegment.x(), -half.x(), half.x()),
                              std::clamp(onSegment.y(), -half.y(), half.y()),
                              std::clamp(onSegment.z(), -half.z(), half.z()));
        const btScalar distanceSquared = (onSegment - onBox).length2();
        if (distanceSquared < best.distanceSquared) {
            best = {onSegment, onBox, distanceSquared};
        }
    }
    return best;
}

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool capsuleFirst,
                                         btConvexPenetrationDepthSolver& penetration)
    : btActivatingCollisionAlgorithm(info, body0, body1), m_manifold(info.m_manifold),
      m_penetration(penetration), m_capsuleFirst(capsuleFirst) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (m_ownManifold && m_manifold != nullptr) {
        m_dispatcher->releaseManifold(m_manifold);
    }
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    if (m_manifold == nullptr) {
        m_manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        m_ownManifold = true;
    }
    result->setPersistentManifold(m_manifold);

    const btCollisionObjectWrapper* capsuleBody = m_capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* boxBody = m_capsuleFirst ? body1 : body0;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleBody->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxBody->getCollisionShape());
    const btTransform& boxPose = boxBody->getWorldTransform();
    const btTransform& capsulePose = capsuleBody->getWorldTransform();

    // The capsule's core segment in the box's frame, against the box's core: what GJK measures.
    btVector3 halfAxis(0.0f, 0.0f, 0.0f);
    halfAxis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const SegmentBoxClosest closest =
        closestSegmentBox(boxPose.invXform(capsulePose(-halfAxis)), boxPose.invXform(capsulePose(halfAxis)),
                          box->getHalfExtentsWithoutMargin());
    const btScalar radius = capsule->getRadius();
    const btScalar boxMargin = box->getMargin();
    // GJK reports a pair up to its margins plus the manifold's threshold apart; the manifold keeps
    // what lies within its threshold.
    const btScalar reach = radius + boxMargin + m_manifold->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold;
    if (closest.distanceSquared < kCoresTouch * kCoresTouch) {
        solveByGjk(body0, body1, reach, info, *result);
    } else {
        const btScalar coreDistance = btSqrt(closest.distanceSquared);
        const btScalar distance = coreDistance - radius - boxMargin;
        if (distance < reach) {
            const btVector3 normal = (closest.onSegment - closest.onBox) / coreDistance;
            const btVector3 worldNormal = boxPose.getBasis() * normal;
            if (m_capsuleFirst) {
                result->addContactPoint(worldNormal, boxPose(closest.onBox + normal * boxMargin), distance);
            } else {
                result->addContactPoint(-worldNormal, boxPose(closest.onSegment - normal * radius), distance);
            }
        }
    }
    if (m_ownManifold) {
        result->refreshContactPoints();
    }
}

void CapsuleBoxAlgorithm::solveByGjk(const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1, btScalar reach,
                                     const btDispatcherInfo& info, btManifoldResult& result) const {
    const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(shape0, shape1, &simplex, &m_penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_maximumDistanceSquared = reach * reach;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    gjk.getClosestPoints(input, result, info.m_debugDraw);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_manifold != nullptr && m_ownManifold) {
        manifolds.push_back(m_manifold);
    }
}

btCollisionAlgorithm*
CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, body0, body1, m_capsuleFirst, m_penetration);
}

} // namespace engine
