#pragma once

#include "platform/physics/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

namespace engine {

// Bullet's default pairing of shapes with contact algorithms, but for capsules against boxes, which
// meet in closed form (CapsuleBoxAlgorithm), in the step's contacts and in the closest-point tests
// that trigger overlaps and contact queries run.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
public:
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0,
                                                                        int proxyType1) override;

private:
    btCollisionAlgorithmCreateFunc* capsuleBox(int proxyType0, int proxyType1);

    CapsuleBoxAlgorithm::CreateFunc m_capsuleBox{true};
    CapsuleBoxAlgorithm::CreateFunc m_boxCapsule{false};
};

} // namespace engine
