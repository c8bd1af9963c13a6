/*
 * Runs small scenes through the engine's fixed physics steps and checks how bodies move, collide,
 * sleep and report their state. A typical test builds its objects, ticks the engine and compares
 * positions or velocities with values worked out by hand from steps of 0.02 s and gravity of 9.81.
 * Bodies weigh 1 kg unless a test says otherwise. Tolerances are tight where the result is plain
 * arithmetic and loose where contacts or friction play a part.
 */
#include "PhysicsTestScene.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

// GoogleTest constructs the fixture anew for each test, so bodies, settings and leftover step time
// do not carry over from one to the next.
class RigidbodyTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnABox) {
    makeGround(0.0f);
    Rigidbody* crate = makeCrate(Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), 2.0f);
    engine.runFor(0.3f);
    // Free fall covers about 0.44 m in 0.3 s and reaches about 2.9 m/s, so both bounds leave room.
    // The bottom face starts 2.5 m up and needs about 0.7 s to land, well within the next run.
    EXPECT_LT(crate->transform().position().y, 3.0f - 0.3f) << "it falls";
    EXPECT_LT(crate->velocity().y, -1.0f);
    engine.runFor(3.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f) << "it rests on the ground's top face";
    EXPECT_LT(glm::length(crate->velocity()), 0.05f);
    EXPECT_LT(angleBetween(crate->transform().rotation(), identityQuat()), 1.0f);
}

TEST_F(RigidbodyTest, AFastThinBodyPassesThroughAThinFloorUnlessContinuous) {
    // A 5 cm ball at 30 m/s moves 60 cm a step: a 20 cm floor lies between two of its positions.
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        // The builders take no scene argument: what they make after this line belongs to this
        // engine, not the fixture's, so it is this one that must be ticked.
        Engine scene;
        makeGround(0.0f, Vec3(10.0f, 0.2f, 10.0f));
        // From 3.3 the centre is near 0.24 after five fast steps and near -0.39 after six. The
        // floor spans -0.2 to 0, so without a sweep neither position touches it. Changing the
        // height, speed or step can spoil this.
        Rigidbody* pellet = makeBall(Vec3(0.0f, 3.3f, 0.0f), 0.05f);
        pellet->setContinuousCollision(continuous);
        scene.tick(0.02f);
        pellet->setVelocity(Vec3(0.0f, -30.0f, 0.0f));
        scene.runFor(0.5f);
        if (continuous) {
            EXPECT_GT(pellet->position().y, 0.0f) << "it stops on the floor";
        } else {
            EXPECT_LT(pellet->position().y, -0.2f) << "it tunnels";
        }
    }
}

// A fast body is stopped ahead of time by the contact its sweep finds, and that contact grips with
// the same average of the two frictions as any other: a rough ball landing fast and slanting on an
// ice-smooth floor starts to roll in the very step it lands (Bullet's product would give 0 there).
TEST_F(RigidbodyTest, AFastBodyLandsWithTheAverageFrictionOfBothColliders) {
    GameObject* ground = makeGround(0.0f, Vec3(10.0f, 0.2f, 10.0f));
    ground->getComponent<BoxCollider>()->setFriction(0.0f);
    Rigidbody* pellet = makeBall(Vec3(0.0f, 3.3f, 0.0f), 0.05f);
    pellet->gameObject().getComponent<SphereCollider>()->setFriction(1.0f);
    pellet->setContinuousCollision(true);
    engine.tick(0.02f);
    pellet->setVelocity(Vec3(5.0f, -30.0f, 0.0f));
    // Stops at the first step that breaks the fall, so the sideways speed is read before later
    // contacts can slow it further. The cap of 20 steps ends the loop if the ball never lands.
    for (int step = 0; step < 20 && pellet->velocity().y < -1.0f; ++step) {
        engine.tick(0.02f);
    }
    ASSERT_GT(pellet->velocity().y, -1.0f) << "it has landed";
    ASSERT_GT(pellet->position().y, 0.0f) << "on the floor, not through it";
    EXPECT_LT(pellet->velocity().x, 2.5f) << "the landing step's contact gripped (not 4.5 m/s)";
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        Vec3 expected; // velocity after one step of 0.02 s for a push of (10, 0, 0) on 2 kg
    };
    // Force gives 10 / 2 · 0.02 = 0.1 and Acceleration, which ignores mass, 10 · 0.02 = 0.2.
    // Impulse gives 10 / 2 = 5, and VelocityChange adds the 10 as it is.
    for (const Case& test : {Case{ForceMode::Force, Vec3(0.1f, 0.0f, 0.0f)},
                             Case{ForceMode::Acceleration, Vec3(0.2f, 0.0f, 0.0f)},
                             Case{ForceMode::Impulse, Vec3(5.0f, 0.0f, 0.0f)},
                             Case{ForceMode::VelocityChange, Vec3(10.0f, 0.0f, 0.0f)}}) {
        Engine scene;
        Rigidbody* ball = makeBall(Vec3(0.0f), 0.5f, 2.0f);
        // One step of gravity would add about 0.2 m/s downwards, far over the tolerance of 1e-3.
        ball->setUseGravity(false);
        scene.tick(0.02f);
        ball->addForce(Vec3(10.0f, 0.0f, 0.0f), test.mode);
        scene.tick(0.02f);
        EXPECT_LT(glm::length(ball->velocity() - test.expected), 1e-3f) << static_cast<int>(test.mode);
    }
}

TEST_F(RigidbodyTest, ExplosionPushesNearBodiesMoreAndNothingBeyondItsRadius) {
    Rigidbody* near = makeBall(Vec3(1.0f, 0.0f, 0.0f), 0.2f);
    Rigidbody* far = makeBall(Vec3(-3.0f, 0.0f, 0.0f), 0.2f);
    Rigidbody* beyond = makeBall(Vec3(0.0f, 0.0f, 6.0f), 0.2f);
    for (Rigidbody* body : {near, far, beyond}) {
        body->setUseGravity(false);
    }
    engine.tick(0.02f);
    for (Rigidbody* body : {near, far, beyond}) {
        // The upward modifier of 1 lowers the centre for the direction only. The near ball is
        // pushed along (1, 1, 0), yet its strength still comes from its distance of 1 to the real
        // centre. An impulse changes the velocity at once, so no tick follows.
        body->addExplosionForce(20.0f, Vec3(0.0f), 5.0f, 1.0f, ForceMode::Impulse);
    }
    // Strength falls linearly: 20·(1 - 1/5) = 16 and 20·(1 - 3/5) = 8 on 1 kg.
    EXPECT_NEAR(glm::length(near->velocity()), 16.0f, 1e-3f);
    EXPECT_NEAR(glm::length(far->velocity()), 8.0f, 1e-3f);
    EXPECT_EQ(beyond->velocity(), Vec3(0.0f));
    EXPECT_GT(near->velocity().x, 0.0f);
    EXPECT_LT(far->velocity().x, 0.0f);
    EXPECT_GT(near->velocity().y, 0.0f) << "the centre lowered by the upward modifier lifts the bodies";
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndPushDynamicOnes) {
    makeGround(0.0f);
    Rigidbody* crate = makeCrate(Vec3(0.0f, 0.5f, 0.0f));
    Rigidbody* pusher = makeCrate(Vec3(-2.0f, 0.5f, 0.0f));
    pusher->setKinematic(true);
    engine.runFor(0.5f);
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-4f);
    for (int frame = 0; frame < 50; ++frame) {
        // Each target builds on the position the last tick reached, so a move that fell short
        // would show in the sum: 50 moves of 0.04 take the pusher from -2 to 0.
        pusher->movePosition(pusher->position() + Vec3(0.04f, 0.0f, 0.0f));
        engine.tick(0.02f);
    }
    EXPECT_NEAR(pusher->position().x, 0.0f, 1e-3f);
    // With both crates 1 m wide, a pusher at 0 leaves the crate's centre near 1.0; the bound
    // allows for some overlap.
    EXPECT_GT(crate->position().x, 0.8f) << "the crate was shoved along";

    pusher->setKinematic(false);
    pusher->transform().setPosition(Vec3(-5.0f, 4.0f, 0.0f));
    engine.runFor(0.3f);
    EXPECT_LT(pusher->position().y, 3.8f) << "dynamic again, it falls";
}

TEST_F(RigidbodyTest, ABodyLeftKinematicStartsAtRest) {
    Rigidbody* top = makeCrate(Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f), 2.0f);
    top->setUseGravity(false);
    top->setKinematic(true);
    engine.tick(0.02f);
    for (int step = 1; step <= 20; ++step) { // spun by script, as the spin skill turns a fighter
        // Nine degrees a step is 450 degrees a second, or about 7.9 rad/s, which the body would
        // keep turning at if the scripted motion became its velocity.
        top->transform().setRotation(eulerDegrees(0.0f, 9.0f * static_cast<float>(step), 0.0f));
        engine.tick(0.02f);
    }
    top->setKinematic(false);
    engine.runFor(0.5f);
    EXPECT_LT(glm::length(top->angularVelocity()), 0.05f) << "the scripted spin does not carry on";
    EXPECT_LT(glm::length(top->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsWithoutBlendingThePoses) {
    Rigidbody* ball = makeBall(Vec3(0.0f));
    ball->setUseGravity(false);
    ball->setVelocity(Vec3(1.0f, 0.0f, 0.0f));
    // Two ticks, so that both poses being blended come from steps already taken. At 1 m/s they lie
    // 0.02 m apart.
    engine.tick(0.02f);
    engine.tick(0.02f);
    const Vec3 before = ball->interpolatedPosition(0.0f);
    const Vec3 after = ball->interpolatedPosition(1.0f);
    EXPECT_NEAR(after.x - before.x, 0.02f, 1e-4f) << "interpolation spans the last step";
    EXPECT_NEAR(ball->interpolatedPosition(0.5f).x, before.x + 0.01f, 1e-4f);

    ball->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
    engine.tick(0.02f);
    EXPECT_NEAR(ball->position().x, 10.02f, 1e-4f) << "the velocity survives the teleport";
    // Alpha 0 gives the pose before the last step. Had the teleport left that pose alone, it would
    // still be near 0.04.
    EXPECT_GT(ball->interpolatedPosition(0.0f).x, 9.9f) << "no smear back to the old place";
}

TEST_F(RigidbodyTest, InterpolationAlphaIsTheShareOfAStepSinceTheLastOne) {
    makeBall(Vec3(0.0f));
    engine.tick(0.03f); // one step of 0.02, 0.01 left over
    EXPECT_NEAR(PhysicsWorld::current().interpolationAlpha(), 0.5f, 1e-4f);
    // The leftover grows to 0.015 of 0.02, which is 0.75. That is short of a full step, so the
    // count stays at 1.
    engine.tick(0.005f);
    EXPECT_NEAR(PhysicsWorld::current().interpolationAlpha(), 0.75f, 1e-4f);
    EXPECT_EQ(PhysicsWorld::current().stepCount(), 1);
}

TEST_F(RigidbodyTest, ConstantForceActsEveryStep) {
    Rigidbody* balloon = makeBall(Vec3(0.0f, 5.0f, 0.0f), 0.5f, 2.0f);
    auto* lift = balloon->gameObject().addComponent<ConstantForce>();
    // Weight of the 2 kg ball, pointing up.
    lift->force = Vec3(0.0f, 2.0f * 9.81f, 0.0f);
    engine.runFor(1.0f);
    EXPECT_NEAR(balloon->position().y, 5.0f, 1e-3f) << "lift cancels gravity";
    // The lift stays, and 4 N on 2 kg adds 2 m/s² sideways, so 2 m/s after one second. The
    // tolerance of 0.05 is a little over one step's gain of 0.04.
    lift->force = Vec3(4.0f, 2.0f * 9.81f, 0.0f);
    engine.runFor(1.0f);
    EXPECT_NEAR(balloon->velocity().x, 2.0f, 0.05f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndWakeWhenPushed) {
    makeGround(0.0f);
    Rigidbody* crate = makeCrate(Vec3(0.0f, 0.5f, 0.0f));
    engine.runFor(4.0f);
    EXPECT_TRUE(crate->isSleeping());
    crate->addForce(Vec3(0.0f, 0.0f, 3.0f), ForceMode::Impulse);
    // Checked before the next tick: the push itself must wake the body, not the step after it.
    EXPECT_FALSE(crate->isSleeping());
    engine.runFor(0.2f);
    EXPECT_GT(crate->position().z, 0.2f);
}

// Two crates lying on the ground, jointed to each other: kept awake, unless both are let sleep.
TEST_F(RigidbodyTest, JointedBodiesSleepOnlyWhenLetAndThenTogether) {
    makeGround(0.0f);
    Rigidbody* left = makeCrate(Vec3(-0.6f, 0.5f, 0.0f));
    Rigidbody* right = makeCrate(Vec3(0.6f, 0.5f, 0.0f));
    // The crates stand 0.2 m apart and do not touch, so the joint alone can pass sleep, waking or
    // motion between them.
    auto* joint = right->gameObject().addComponent<ConfigurableJoint>();
    joint->connectedBody = left;
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
    engine.runFor(4.0f);
    EXPECT_FALSE(left->isSleeping() || right->isSleeping()) << "jointed bodies stay awake";

    left->setSleepsWhileJointed(true);
    engine.runFor(4.0f);
    EXPECT_FALSE(left->isSleeping()) << "its partner keeps it awake";
    right->setSleepsWhileJointed(true);
    engine.runFor(4.0f);
    EXPECT_TRUE(left->isSleeping() && right->isSleeping());

    right->addForce(Vec3(0.0f, 0.0f, 3.0f), ForceMode::Impulse);
    engine.runFor(0.1f);
    EXPECT_FALSE(left->isSleeping()) << "a push on one wakes both";
    EXPECT_GT(left->position().z, 0.01f);

    // Woken inside a step by a crate landing on them, the pair is solved from the joint rows made
    // while it slept, and the joint holds.
    engine.runFor(6.0f);
    ASSERT_TRUE(left->isSleeping() && right->isSleeping());
    // Measured now rather than taken as 1.2, so the check compares the joint with its own settled
    // state just before the landing.
    const float apart = glm::distance(left->position(), right->position());
    // The gap to the crate below is 1.5 - 0.5 - 0.3 = 0.7 m, a fall of about 0.38 s, so the
    // landing comes well inside the 0.6 s run.
    makeCrate(right->position() + Vec3(0.0f, 1.5f, 0.0f), Vec3(0.6f), 4.0f);
    engine.runFor(0.6f);
    EXPECT_FALSE(left->isSleeping()) << "the landing wakes both";
    EXPECT_NEAR(glm::distance(left->position(), right->position()), apart, 0.02f);
}

TEST_F(RigidbodyTest, CollidersOfChildObjectsJoinTheBodyAndShiftItsCentreOfMass) {
    GameObject* dumbbell = GameObject::create("Dumbbell");
    dumbbell->addComponent<BoxCollider>(Vec3(1.0f));
    GameObject* weight = GameObject::create("Weight", &dumbbell->transform());
    weight->transform().setLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
    weight->addComponent<BoxCollider>(Vec3(1.0f));
    // Added to the parent after both colliders exist; the child has no body of its own, so its box
    // counts towards this one.
    Rigidbody* body = dumbbell->addComponent<Rigidbody>();
    body->setUseGravity(false);
    engine.tick(0.02f);
    EXPECT_EQ(weight->getComponent<BoxCollider>()->attachedRigidbody(), body);
    EXPECT_LT(glm::length(body->worldCenterOfMass() - Vec3(1.5f, 0.0f, 0.0f)), 1e-4f) << "two equal boxes";
    // The arm from the centre of mass is (1.5, 0, 0). Crossed with a push along +z it gives a
    // torque along -y, hence the negative sign below.
    body->addForceAtPosition(Vec3(0.0f, 0.0f, 1.0f), Vec3(3.0f, 0.0f, 0.0f), ForceMode::Impulse);
    EXPECT_LT(body->angularVelocity().y, 0.0f) << "a push on one end turns it";
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::current().raycast(Vec3(3.0f, 5.0f, 0.0f), -kUp, 10.0f, kAllLayers, hit));
    // A hit names the child's own collider, but the body is the parent's.
    EXPECT_EQ(hit.collider, weight->getComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, body);
}

TEST_F(RigidbodyTest, MovingStaticGeometryMovesItsCollider) {
    GameObject* platform = makeGround(0.0f, Vec3(2.0f, 0.2f, 2.0f));
    Rigidbody* crate = makeCrate(Vec3(0.0f, 0.6f, 0.0f), Vec3(0.5f));
    engine.runFor(4.0f);
    // Half of the crate's 0.5 m height above a top face at 0.
    ASSERT_NEAR(crate->position().y, 0.25f, 0.03f);
    ASSERT_TRUE(crate->isSleeping());
    // The top face drops to -1.9, so the crate comes to rest near -1.65 at the lowest. Nothing
    // touches the crate itself here: moving the floor has to be enough to wake it.
    platform->transform().setPosition(Vec3(0.0f, -2.0f, 0.0f));
    engine.runFor(1.0f);
    EXPECT_LT(crate->position().y, -1.0f) << "with its floor gone the crate falls, though it slept";
}

} // namespace
