/*
 * Checks how a fighter turns a direction into motion and when its AI is paused, switched off or
 * resumed. Rigs are built on a ground, given a direction or a joystick value, and ticked; the
 * tests then read the hip joint's target, the body's velocity, the Walk flag and the path agent's
 * settings. The locomotion tests use bare rigs without agent or brain, while the AI tests wire
 * both in. A first tick generally comes before the values under test are planted, so that start-up
 * is over by then.
 */
#include "fighter/Movement.h"

#include "FighterRig.h"
#include "fighter/EnemyHandle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Joystick.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;
using katest::FighterRig;
using katest::makeFighter;

namespace {

// A yaw the hip target is set to beforehand, so that "not turned" can be seen.
const Quat kUntouchedTarget = eulerDegrees(0, 33, 0);
// A velocity the body is given beforehand, so that "not written" can be seen.
const Vec3 kUntouchedVelocity{0, 0, 7};

// Holds for a rotation about y alone, whose quaternion has y = sin(a/2) and w = cos(a/2). For -90
// degrees y is -0.707 and w is 0.707, so atan2 gives -45 degrees and doubling restores -90.
float yawDegrees(const Quat& rotation) {
    return 2.0f * std::atan2(rotation.y, rotation.w) * kRadToDeg;
}

class MovementTest : public ::testing::Test {
protected:
    MovementTest() { katest::makeGround(); }

    // A fighter whose own object is a weightless body with a hip joint to the world that drives nothing,
    // so the tests see exactly what locomotion writes.
    FighterRig walker(bool isPlayer) {
        return makeFighter(isPlayer ? "Player" : "Bot", isPlayer, {0, 0.5f, 0}, [](FighterRig& rig) {
            auto* body = rig.object->addComponent<Rigidbody>();
            // With gravity on, a single step would change the velocity's y by far more than the
            // 1e-4 the tests allow, and the exact comparison with kUntouchedVelocity would fail.
            body->setUseGravity(false);
            rig.movement->playerPhysic = body;
            rig.movement->hip = body;
            rig.movement->hipJoint = rig.object->addComponent<ConfigurableJoint>();
            rig.movement->m_Anim = rig.animator;
        });
    }

    // Call it after a first tick, so that only the tick under test can replace the planted values.
    void prime(FighterRig& rig) {
        rig.movement->hipJoint->targetRotation = kUntouchedTarget;
        rig.movement->playerPhysic->setVelocity(kUntouchedVelocity);
    }

    // Declared before the engine, so it is built first and destroyed last; the folder outlives
    // whatever the engine does while shutting down.
    testing_support::TempDataFolder folder;
    Engine engine;
};

// The expected yaw has the opposite sign to the heading: it is -atan2(x, z), so (0.6, 0, 0.8)
// gives -36.87 degrees.
struct DirectionCase {
    Vec3 direction;
    std::optional<float> yaw; // none: not turned, not moved
};

class DirectionTest : public MovementTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTest, TurnsTheHipAndSetsTheVelocity) {
    const DirectionCase& c = GetParam();
    FighterRig bot = walker(false);
    engine.tick(1.0f / 60.0f);
    prime(bot);
    bot.movement->Direction = c.direction;
    engine.tick(1.0f / 60.0f);
    if (c.yaw) {
        EXPECT_NEAR(yawDegrees(bot.movement->hipJoint->targetRotation), *c.yaw, 1e-3f);
        // Full speed applies from the first walking tick: (0.6, 0, 0.8) must give (3, 0, 4),
        // whatever curSpeed has ramped up to.
        EXPECT_NEAR(glm::length(bot.movement->playerPhysic->velocity() - 5.0f * c.direction), 0.0f, 1e-4f);
        EXPECT_TRUE(bot.animator->getBool("Walk"));
    } else {
        EXPECT_LT(angleBetween(bot.movement->hipJoint->targetRotation, kUntouchedTarget), 1e-3f);
        EXPECT_EQ(bot.movement->playerPhysic->velocity(), kUntouchedVelocity);
        EXPECT_FALSE(bot.animator->getBool("Walk"));
        EXPECT_EQ(bot.movement->curSpeed, 0.0f);
    }
}

// The direction (0.05, 0, 0.05) has a length of about 0.07. It is not zero, yet it must count as
// standing still, so small inputs neither turn nor move the fighter.
INSTANTIATE_TEST_SUITE_P(Directions, DirectionTest,
                         ::testing::Values(DirectionCase{{1, 0, 0}, -90.0f}, DirectionCase{{0, 0, 1}, 0.0f},
                                           DirectionCase{{-1, 0, 0}, 90.0f},
                                           DirectionCase{{0.6f, 0, 0.8f}, -36.869898f},
                                           DirectionCase{{0.05f, 0, 0.05f}, std::nullopt},
                                           DirectionCase{{0, 0, 0}, std::nullopt}));

TEST_F(MovementTest, ThePlayerFollowsTheJoystickUnlessFrozen) {
    auto* stick = GameObject::create("Joystick")->addComponent<Joystick>();
    // Switched off before the player is made, so the lookup has to include inactive objects.
    stick->gameObject().setActive(false);
    FighterRig player = walker(true);
    engine.tick(1.0f / 60.0f);
    ASSERT_EQ(player.movement->joystick, stick) << "found although inactive";

    // The stick's y becomes the world's z: (0, 1) is expected as (0, 0, 1).
    stick->setDirection({0, 1});
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(player.movement->Direction, Vec3(0, 0, 1));
    EXPECT_NEAR(glm::length(player.movement->playerPhysic->velocity() - Vec3(0, 0, 5)), 0.0f, 1e-4f);

    player.fighter->SetCanMove(false);
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(player.movement->Direction, Vec3(0)) << "held joystick, but frozen";
    EXPECT_FALSE(player.animator->getBool("Walk"));
}

// The same direction turns a fighter without the skill to -90 degrees; here the planted hip target
// must survive while the velocity is still written.
TEST_F(MovementTest, ThePlayersSpinKeepsWalkingWithoutTurning) {
    auto* stick = GameObject::create("Joystick")->addComponent<Joystick>();
    FighterRig player = walker(true);
    engine.tick(1.0f / 60.0f);
    prime(player);
    player.fighter->SetIsUsingSkill(true);
    stick->setDirection({1, 0});
    engine.tick(1.0f / 60.0f);
    EXPECT_LT(angleBetween(player.movement->hipJoint->targetRotation, kUntouchedTarget), 1e-3f);
    EXPECT_NEAR(glm::length(player.movement->playerPhysic->velocity() - Vec3(5, 0, 0)), 0.0f, 1e-4f);
}

// curSpeed grows by about 1 per second and is capped at 1, which is why the second check can be
// exact.
TEST_F(MovementTest, SpeedRampsUpWhileWalking) {
    FighterRig bot = walker(false);
    bot.movement->Direction = {1, 0, 0};
    engine.runFor(0.5f);
    EXPECT_NEAR(bot.movement->curSpeed, 0.5f, 0.05f);
    engine.runFor(1.0f);
    EXPECT_EQ(bot.movement->curSpeed, 1.0f);
}

// --- the AI switches -------------------------------------------------------------------------------

class BotAITest : public MovementTest {
protected:
    // Every call overwrites brain and aiObject, so they refer to the bot made last.
    FighterRig bot(const Vec3& position = {0, 0.5f, 0}) {
        return makeFighter("Bot", false, position, [&](FighterRig& rig) {
            rig.movement->m_Navmesh = rig.object->addComponent<NavMeshAgent>();
            rig.movement->m_Navmesh->stoppingDistance = 3.0f;
            brain = rig.object->addComponent<ka::EnemyHandle>();
            brain->m_Movement = rig.movement;
            brain->m_Controller = rig.fighter;
            brain->m_Navmesh = rig.movement->m_Navmesh;
            rig.movement->m_EnemyHandle = brain;
            aiObject = GameObject::create("Skill detector", &rig.object->transform());
            rig.movement->m_AIObjects.emplace_back(aiObject);
        });
    }

    ka::EnemyHandle* brain = nullptr;
    GameObject* aiObject = nullptr;
};

TEST_F(BotAITest, ABotsBrainRunsAndItWalksSlower) {
    FighterRig walkerBot = bot();
    engine.tick(1.0f / 60.0f);
    EXPECT_TRUE(brain->enabled());
    EXPECT_TRUE(aiObject->activeSelf());
    // The bots of walker(), which have no agent or brain, move at 5.
    EXPECT_EQ(walkerBot.movement->Speed(), 4.0f);
    EXPECT_EQ(walkerBot.movement->m_Navmesh->speed, 1.0f);
    EXPECT_FALSE(walkerBot.movement->m_Navmesh->updatePosition);
    EXPECT_FALSE(walkerBot.movement->m_Navmesh->updateRotation);
}

TEST_F(BotAITest, ABotWithoutATargetDoesNotWalk) {
    FighterRig idle = bot();
    idle.movement->Direction = {1, 0, 0};
    engine.runFrames(3);
    EXPECT_EQ(idle.movement->Direction, Vec3(0)) << "no target before the match starts";
}

TEST_F(BotAITest, StandingStillShortensTheStoppingDistanceForAMoment) {
    FighterRig idle = bot();
    engine.tick(1.0f / 60.0f);
    // Together with the first tick this makes about 1.92 s, just short of the 2 s limit; the next
    // 0.2 s crosses it.
    engine.runFor(1.9f);
    EXPECT_EQ(idle.movement->m_Navmesh->stoppingDistance, 3.0f);
    engine.runFor(0.2f);
    EXPECT_EQ(idle.movement->m_Navmesh->stoppingDistance, 1.0f) << "2 s of standing";
    engine.runFor(1.0f);
    EXPECT_EQ(idle.movement->m_Navmesh->stoppingDistance, 3.0f) << "1 s later the authored distance is back";
}

TEST_F(BotAITest, InTheAirTheAIPausesAndOnLandingItResumes) {
    FighterRig jumper = bot({0, 3.0f, 0});
    engine.runFrames(2);
    EXPECT_TRUE(jumper.movement->IsInAir);
    EXPECT_TRUE(jumper.movement->m_Navmesh->isStopped);
    EXPECT_FALSE(brain->enabled());
    EXPECT_FALSE(aiObject->activeSelf());

    jumper.object->transform().setPosition({0, 0.5f, 0});
    engine.runFrames(2);
    EXPECT_FALSE(jumper.movement->IsInAir);
    EXPECT_FALSE(jumper.movement->m_Navmesh->isStopped);
    EXPECT_TRUE(brain->enabled());
}

TEST_F(BotAITest, AnAISwitchedOffStaysOffWhenItLands) {
    FighterRig jumper = bot({0, 3.0f, 0});
    engine.runFrames(2);
    // The argument means "AI on": false switches agent and brain off, true brings them back.
    jumper.movement->DisableAI(false);
    jumper.object->transform().setPosition({0, 0.5f, 0});
    // These frames include the landing, which in the test above is enough to resume a merely
    // paused AI.
    engine.runFrames(5);
    EXPECT_FALSE(jumper.movement->m_Navmesh->enabled());
    EXPECT_FALSE(brain->enabled());
    jumper.movement->DisableAI(true);
    EXPECT_TRUE(brain->enabled());
}

} // namespace
