#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <LinearMath/btVector3.h>

class btPersistentManifold;

namespace engine {

// The closest points of the segment a-b and the box of half-extents `half` round the origin, axes
// aligned.
struct SegmentBoxClosest {
    btVector3 onSegment;
    btVector3 onBox;
    btScalar distanceSquared;
};
SegmentBoxClosest closestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& half);

// A capsule against a box in closed form. Bullet runs GJK for them: a walk over both shapes'
// support points that costs several times this, and limbs stand, fall and slide on boxes all match
// long. The contact is the one GJK converges to (the closest points of the capsule's core segment
// and the box's core, with both margins added), handed to the pair's persistent manifold the same
// way. Only where the cores meet, which needs a limb sunk deeper than its radius, does it leave the
// penetration to Bullet's GJK and EPA.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        bool capsuleFirst, btConvexPenetrationDepthSolver& penetration);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc final : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool capsuleFirst) : m_capsuleFirst(capsuleFirst) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        bool m_capsuleFirst;
        btGjkEpaPenetrationDepthSolver m_penetration;
    };

private:
    // Bullet's GJK and EPA for the pair, reporting contacts up to `reach` apart.
    void solveByGjk(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                    btScalar reach, const btDispatcherInfo& info, btManifoldResult& result) const;

    btPersistentManifold* m_manifold = nullptr;
    btConvexPenetrationDepthSolver& m_penetration;
    bool m_ownManifold = false;
    bool m_capsuleFirst;
};

} // namespace engine
