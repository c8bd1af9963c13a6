#include "platform/physics/CollisionConfiguration.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace engine {

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                        int proxyType1) {
    if (proxyType0 == CAPSULE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE) {
        return &m_capsuleBox;
    }
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == CAPSULE_SHAPE_PROXYTYPE) {
        return &m_boxCapsule;
    }
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

} // namespace engine
