#pragma once

#include "platform/physics/CapsuleBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

namespace engine {

// Bullet's default pairing of shapes with contact algorithms, but for capsules against boxes, which
// meet in closed form (CapsuleBoxAlgorithm). Closest-point queries keep Bullet's own algorithms.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
public:
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    CapsuleBoxAlgorithm::CreateFunc m_capsuleBox{true};
    CapsuleBoxAlgorithm::CreateFunc m_boxCapsule{false};
};

} // namespace engine
