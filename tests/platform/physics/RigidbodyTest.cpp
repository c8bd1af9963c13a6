#include "PhysicsTestScene.h"
#include "platform/physics/ConstantForce.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnABox) {
    makeGround(0.0f);
    Rigidbody* crate = makeCrate(Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), 2.0f);
    engine.runFor(0.3f);
    EXPECT_LT(crate->transform().position().y, 3.0f - 0.3f) << "it falls";
    EXPECT_LT(crate->velocity().y, -1.0f);
    engine.runFor(3.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f) << "it rests on the ground's top face";
    EXPECT_LT(glm::length(crate->velocity()), 0.05f);
    EXPECT_LT(angleBetween(crate->transform().rotation(), identityQuat()), 1.0f);
}
} // namespace
