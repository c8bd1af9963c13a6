#include "platform/physics/WarmStartingSolver.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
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

// A 4 kg limb on a joint that turns only about x, within ±0.5 rad, from a fixed point, stepped at
// 50 Hz with 10 passes and no gravity. At rest in the middle its limit rows are far from pushing,
// so the warm-starting solver leaves them out of the passes; they must be back in by the time the
// limb gets to the limit.
class SwingingLimb {
public:
    static constexpr float kLimit = 0.5f;

    explicit SwingingLimb(btConstraintSolver& solver)
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &solver, &m_configuration) {
        m_world.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        m_world.getSolverInfo().m_numIterations = 10;
        btVector3 inertia;
        m_shape.calculateLocalInertia(4.0f, inertia);
        m_limb = std::make_unique<btRigidBody>(4.0f, nullptr, &m_shape, inertia);
        m_limb->setActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(m_limb.get());
        m_joint = std::make_unique<btGeneric6DofSpring2Constraint>(
            *m_limb, btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.3f, 0.0f)));
        for (int axis = 0; axis < 6; ++axis) {
            m_joint->setLimit(axis, 0.0f, 0.0f);
        }
        m_joint->setLimit(3, -kLimit, kLimit);
        WarmStartingSolver::warmStart(*m_joint, m_impulses);
        m_world.addConstraint(m_joint.get(), true);
    }
    ~SwingingLimb() {
        m_world.removeConstraint(m_joint.get());
        m_world.removeRigidBody(m_limb.get());
        if (m_ball != nullptr) {
            m_world.removeRigidBody(m_ball.get());
        }
    }

    // A 20 kg ball touching the limb's lower end, moving into it at `speed`: the limb only gets
    // going within the passes, once the contact pushes it.
    void knock(float speed) {
        btVector3 inertia;
        m_ballShape.calculateLocalInertia(20.0f, inertia);
        m_ball = std::make_unique<btRigidBody>(20.0f, nullptr, &m_ballShape, inertia);
        m_ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.25f, 0.149f)));
        m_ball->setLinearVelocity(btVector3(0.0f, 0.0f, -speed));
        m_ball->setActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(m_ball.get());
    }

    // The largest angle about x that the limb reaches within `seconds`.
    float widestAngleWithin(float seconds) {
        float widest = 0.0f;
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            m_world.stepSimulation(0.02f, 0, 0.02f);
            m_joint->calculateTransforms();
            widest = std::max(widest, std::abs(m_joint->getAngle(0)));
        }
        return widest;
    }

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btDiscreteDynamicsWorld m_world;
    btBoxShape m_shape{btVector3(0.05f, 0.3f, 0.05f)};
    btSphereShape m_ballShape{0.1f};
    std::unique_ptr<btRigidBody> m_limb;
    std::unique_ptr<btRigidBody> m_ball;
    std::unique_ptr<btGeneric6DofSpring2Constraint> m_joint;
    JointImpulses m_impulses;
};

// Knocked hard by a heavy ball whose push only the passes hand on, the limb swings past its limit
// no further than with Bullet's own solver (10 passes do not quite settle a 20 kg ball against a
// 4 kg limb; Bullet's lets it through to 1.09 rad): the limit rows that were left out when the step
// began are back in by its end. Left out for the whole step, they let it swing to 1.22 rad.
TEST(WarmStartingSolverTest, ALimbKnockedAtItsLimitStopsThere) {
    WarmStartingSolver solver;
    SwingingLimb ours(solver);
    btSequentialImpulseConstraintSolver bulletSolver;
    SwingingLimb bullets(bulletSolver);
    ours.knock(20.0f);
    bullets.knock(20.0f);
    EXPECT_LT(ours.widestAngleWithin(1.0f), bullets.widestAngleWithin(1.0f) + 0.02f);
}

} // namespace
