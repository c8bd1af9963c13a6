#include "platform/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Balls of 0.1 m with continuous collision on (a swept sphere of 0.08 m once they move more than
// 0.05 m in a step), falling with no gravity at a set speed, above a thick floor at y -10.
class FallingBalls {
public:
    template <typename World>
    static std::unique_ptr<FallingBalls> in() {
        auto scene = std::unique_ptr<FallingBalls>(new FallingBalls);
        scene->m_world = std::make_unique<World>(&scene->m_dispatcher, &scene->m_broadphase, &scene->m_solver,
                                                 &scene->m_configuration);
        scene->m_world->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        scene->m_floor = std::make_unique<btRigidBody>(0.0f, nullptr, &scene->m_floorShape);
        scene->m_floor->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -11.0f, 0.0f)));
        scene->m_world->addRigidBody(scene->m_floor.get());
        return scene;
    }
    ~FallingBalls() {
        for (auto& ball : m_balls) {
            m_world->removeRigidBody(ball.get());
        }
        m_world->removeRigidBody(m_floor.get());
    }

    btRigidBody* lastBall() { return m_balls.back().get(); }

    btRigidBody& addBall(float height, float speed) {
        btVector3 inertia;
        m_ballShape.calculateLocalInertia(1.0f, inertia);
        auto ball = std::make_unique<btRigidBody>(1.0f, nullptr, &m_ballShape, inertia);
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, height, 0.0f)));
        ball->setLinearVelocity(btVector3(0.0f, -speed, 0.0f));
        ball->setCcdMotionThreshold(0.05f);
        ball->setCcdSweptSphereRadius(0.08f);
        ball->setActivationState(DISABLE_DEACTIVATION);
        m_world->addRigidBody(ball.get());
        m_balls.push_back(std::move(ball));
        return *m_balls.back();
    }

    void run(int steps) {
        for (int step = 0; step < steps; ++step) {
            m_world->stepSimulation(0.02f, 0, 0.02f);
        }
    }

private:
    FallingBalls() : m_dispatcher(&m_configuration) {}

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    btSphereShape m_ballShape{0.1f};
    btBoxShape m_floorShape{btVector3(20.0f, 1.0f, 20.0f)};
    std::unique_ptr<btRigidBody> m_floor;
    std::vector<std::unique_ptr<btRigidBody>> m_balls;
};

// Two balls 0.25 m apart falling together at 50 m/s, as two limbs of a ragdoll falling into the
// void do: each step the upper one's sweep meets the lower one. They fall on together; Bullet's
// own sweep takes the lower ball for still and stops the upper one against it every step, so it
// falls behind (in a ragdoll the joints then drag the limbs back into each other's way).
TEST(DynamicsWorldTest, BodiesFallingTogetherFallOnTogether) {
    auto ours = FallingBalls::in<DynamicsWorld>();
    btRigidBody& upper = ours->addBall(0.25f, 50.0f);
    btRigidBody& lower = ours->addBall(0.0f, 50.0f);
    auto bullets = FallingBalls::in<btDiscreteDynamicsWorld>();
    btRigidBody& bulletsUpper = bullets->addBall(0.25f, 50.0f);
    bullets->addBall(0.0f, 50.0f);
    btRigidBody& bulletsLower = *bullets->lastBall();
    ours->run(5);
    bullets->run(5);
    EXPECT_NEAR(lower.getCenterOfMassPosition().y(), -5.0f, 0.01f);
    EXPECT_NEAR(upper.getCenterOfMassPosition().y(), -4.75f, 0.01f);
    EXPECT_GT(bulletsUpper.getCenterOfMassPosition().y() - bulletsLower.getCenterOfMassPosition().y(), 0.75f)
        << "Bullet's own sweep holds it back";
}

// A ball that would pass through the floor in one step still stops on it, and one thrown at a
// ball resting on the floor stops at that ball.
TEST(DynamicsWorldTest, AFastBodyStillStopsAtWhatItClosesOn) {
    auto scene = FallingBalls::in<DynamicsWorld>();
    btRigidBody& fast = scene->addBall(-9.5f, 100.0f); // 2 m in a step, the floor 0.4 m below
    scene->run(1);
    EXPECT_GT(fast.getCenterOfMassPosition().y(), -10.2f);

    auto resting = FallingBalls::in<DynamicsWorld>();
    btRigidBody& still = resting->addBall(-9.9f, 0.0f);
    btRigidBody& thrown = resting->addBall(-8.0f, 100.0f);
    resting->run(1);
    EXPECT_GT(thrown.getCenterOfMassPosition().y(), still.getCenterOfMassPosition().y());
}

} // namespace
