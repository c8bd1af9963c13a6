#include "platform/physics/WarmStartingSolver.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Five 4 kg links hanging from a fixed point by locked 6-DoF joints, 0.4 m apart, with a 40 kg
// weight at the end, stepped at 50 Hz with few solver passes. How far the chain stretches past its
// length shows how well the passes converge.
class HangingChain {
public:
    HangingChain(btConstraintSolver& solver, int passes, bool warmStarted)
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &solver, &m_configuration) {
        m_world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        m_world.getSolverInfo().m_numIterations = passes;
        btRigidBody* above = nullptr;
        for (int link = 0; link < kLinks; ++link) {
            const float mass = link + 1 == kLinks ? 40.0f : 4.0f;
            btVector3 inertia;
            m_shape.calculateLocalInertia(mass, inertia);
            auto body = std::make_unique<btRigidBody>(mass, nullptr, &m_shape, inertia);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -kSpacing * (link + 1), 0.0f)));
            body->setActivationState(DISABLE_DEACTIVATION);
            m_world.addRigidBody(body.get());
            const btTransform top(btQuaternion::getIdentity(), btVector3(0.0f, kSpacing * 0.5f, 0.0f));
            const btTransform bottom(btQuaternion::getIdentity(), btVector3(0.0f, -kSpacing * 0.5f, 0.0f));
            auto joint = above != nullptr
                             ? std::make_unique<btGeneric6DofSpring2Constraint>(*body, *above, top, bottom)
                             : std::make_unique<btGeneric6DofSpring2Constraint>(
                                   *body, btTransform(btQuaternion::getIdentity(),
                                                      btVector3(0.0f, -kSpacing * 0.5f, 0.0f)));
            for (int axis = 0; axis < 6; ++axis) {
                joint->setLimit(axis, 0.0f, 0.0f);
            }
            m_impulses.push_back(std::make_unique<JointImpulses>());
            if (warmStarted) {
                WarmStartingSolver::warmStart(*joint, *m_impulses.back());
            }
            m_world.addConstraint(joint.get(), true);
            above = body.get();
            m_bodies.push_back(std::move(body));
            m_joints.push_back(std::move(joint));
        }
    }
    ~HangingChain() {
        for (auto& joint : m_joints) {
            m_world.removeConstraint(joint.get());
        }
        for (auto& body : m_bodies) {
            m_world.removeRigidBody(body.get());
        }
    }

    // How far below its rest place the weight at the end hangs after `seconds`.
    float stretchAfter(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            m_world.stepSimulation(0.02f, 0, 0.02f);
        }
        return -kSpacing * kLinks - m_bodies.back()->getCenterOfMassPosition().y();
    }

private:
    static constexpr int kLinks = 5;
    static constexpr float kSpacing = 0.4f;
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btDiscreteDynamicsWorld m_world;
    btBoxShape m_shape{btVector3(0.05f, 0.15f, 0.05f)};
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> m_joints;
    std::vector<std::unique_ptr<JointImpulses>> m_impulses;
};

// Cold, every step rebuilds the impulse that holds the weight up from nothing and the few passes
// leave the chain stretched by more than 20 cm; warm-started (from 85% of the last step's
// impulses, Bullet's factor for contacts), it stretches a sixth of that and stays still.
TEST(WarmStartingSolverTest, AHangingChainHoldsItsLengthOnFewPasses) {
    WarmStartingSolver warmSolver;
    HangingChain warm(warmSolver, 4, true);
    WarmStartingSolver coldSolver;
    HangingChain cold(coldSolver, 4, false);
    const float warmStretch = warm.stretchAfter(3.0f);
    const float coldStretch = cold.stretchAfter(3.0f);
    EXPECT_LT(warmStretch, 0.05f);
    EXPECT_GT(coldStretch, 4.0f * warmStretch) << "the joints without impulses to start from are cold";
    EXPECT_NEAR(warm.stretchAfter(2.0f), warmStretch, 0.001f) << "it has settled";
}

} // namespace
