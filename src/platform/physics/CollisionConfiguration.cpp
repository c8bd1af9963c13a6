/*
 * Picks the contact algorithm for a pair of shape types: capsule against box gets the closed-form
 * one, and other pairs fall through to Bullet's defaults.
 */
#include "platform/physics/CollisionConfiguration.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace engine {

// The result points at a member, so this configuration must outlive whatever uses it. Null means
// the pair is not a capsule and a box.
btCollisionAlgorithmCreateFunc* CollisionConfiguration::capsuleBox(int proxyType0, int proxyType1) {
    if (proxyType0 == CAPSULE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE) {
        return &m_capsuleBox;
    }
    // The order matters: this creator is built with false, the capsule-first one with true.
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == CAPSULE_SHAPE_PROXYTYPE) {
        return &m_boxCapsule;
    }
    return nullptr;
}

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                        int proxyType1) {
    btCollisionAlgorithmCreateFunc* closedForm = capsuleBox(proxyType0, proxyType1);
    return closedForm != nullptr
               ? closedForm
               : btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getClosestPointsAlgorithmCreateFunc(int proxyType0,
                                                                                            int proxyType1) {
    btCollisionAlgorithmCreateFunc* closedForm = capsuleBox(proxyType0, proxyType1);
    // Bullet chooses separately for closest-point tests, so the fallback must be this base method,
    // not the contact one.
    return closedForm != nullptr
               ? closedForm
               : btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
}

} // namespace engine
