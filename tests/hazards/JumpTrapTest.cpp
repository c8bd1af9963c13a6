/*
 * Tests a pad that launches the fighter touching it, freezes and stuns it, then rests for a while
 * with its blocks shown before it arms again. The fixture builds the pad over a scene with
 * fighters and steps the engine until IsActive turns false, which is the sign that the pad has
 * fired. The tests then read momentum, stun and movement straight away, before later steps can
 * change them.
 */
#include "hazards/JumpTrap.h"

#include "HazardScene.h"
#include "TrapFighters.h"

#include <gtest/gtest.h>

using namespace hazards_test;
using ka::JumpTrap;
using katest::FighterRig;

namespace {

// Compares by distance, so one tolerance covers all three axes, and prints the actual vector on
// failure.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

const Vec3 kPadTop{0.0f, 0.1f, 0.0f};

class JumpTrapTest : public ::testing::Test, protected TrapFighters {
protected:
    // A pad two metres square on the floor at the origin, resting for two seconds, with one block
    // and a visible top that shakes.
    JumpTrap* makePad(const Vec3& direction = Vec3(0, 2, 0), float force = 10.0f) {
        // The box covers x and z from -1 to 1 and reaches from the floor up to y = 1.
        GameObject* volume = makeVolume(Vec3(0.0f, 0.5f, 0.0f), Vec3(2.0f, 1.0f, 2.0f));
        pad = volume->addComponent<JumpTrap>();
        pad->m_Collider = volume->getComponent<BoxCollider>();
        pad->DetectLayer = kFighterMask;
        pad->DeactiveDuration = 2.0f;
        pad->m_Direction = direction;
        pad->m_Force = force;
        pad->m_FreezeDuration = 1.5f;
        block = GameObject::create("Block", &volume->transform());
        // Hidden at first, so that seeing it active later shows that the pad turned it on.
        block->setActive(false);
        pad->Blocks.emplace_back(block);
        top = GameObject::create("Top", &volume->transform());
        top->transform().setLocalPosition(kPadTop);
        pad->m_Target = top;
        volume->setActive(true);
        return pad;
    }
    // Ticks one physics step at a time until the pad has fired.
    void stepUntilFired() {
        // Gives up after 100 steps, 2 s of game time, so a pad that never fires fails the test
        // instead of hanging it.
        for (int step = 0; step < 100 && pad->IsActive; ++step) {
            engine.tick(0.02f);
        }
        ASSERT_FALSE(pad->IsActive) << "the pad never fired";
    }

    JumpTrap* pad = nullptr;
    GameObject* block = nullptr;
    GameObject* top = nullptr;
};

// The expected 20 is the direction's length 2 times the force 10: the direction is not normalized,
// which would give 10.
TEST_F(JumpTrapTest, StopsFreezesStunsAndLaunchesAFighterByDirectionTimesForce) {
    makePad();
    // Starts outside the pad, whose edge is at x = -1, and is then sent towards it at 4 m/s, so it
    // has sideways momentum for the pad to cancel.
    FighterRig bot = fighter("Bot", Vec3(-1.6f, 0, 0));
    engine.tick(0.02f);
    bot.fighter->GetRootPhysic()->setVelocity(Vec3(4.0f, 0.0f, 0.0f));
    stepUntilFired();

    // Whatever it carried before, the root now holds exactly the pad's impulse.
    expectNear(momentum(bot), Vec3(0.0f, 20.0f, 0.0f));
    expectNear(bot.fighter->GetRootPhysic()->angularVelocity(), Vec3(0.0f));
    EXPECT_TRUE(bot.stun->isStun);
    EXPECT_FALSE(bot.movement->CanMove);
    EXPECT_TRUE(block->activeSelf()) << "blocks show while the pad rests";
}

TEST_F(JumpTrapTest, ShakesItsTopAndHidesItsBlocksWhenItReArms) {
    makePad();
    FighterRig bot = fighter("Bot", Vec3(0.0f));
    stepUntilFired();
    const double fired = engine.clocks().time;
    // Off the pad before it re-arms, or it would fire on the fighter again at once.
    bot.object->transform().setPosition(Vec3(5.0f, 0.9f, 0.0f));

    // The three times after firing fall during the shake (0.3 s), after the shake but within the
    // rest (1.1 s), and just past the 2 s rest (2.05 s).
    runUntil(engine, fired + 0.3);
    EXPECT_GT(glm::length(top->transform().localPosition() - kPadTop), 1e-3f) << "shaking";
    runUntil(engine, fired + 1.1);
    expectNear(top->transform().localPosition(), kPadTop);
    EXPECT_TRUE(block->activeSelf());
    runUntil(engine, fired + 2.05);
    EXPECT_TRUE(pad->IsActive);
    EXPECT_FALSE(block->activeSelf());
}

TEST_F(JumpTrapTest, TheSecondOfTwoFightersEnteringTogetherIsNotLaunched) {
    makePad();
    // Both stand inside the pad's box from the start, so they are met in the same step. The test
    // relies on the fighter created first being handled first.
    FighterRig first = fighter("First", Vec3(-0.4f, 0, 0));
    FighterRig second = fighter("Second", Vec3(0.4f, 0, 0));
    stepUntilFired();
    EXPECT_TRUE(first.stun->isStun);
    expectNear(momentum(first), Vec3(0, 20, 0));
    EXPECT_FALSE(second.stun->isStun);
    EXPECT_TRUE(second.movement->CanMove);
    // Leaves a little room for the contact with the floor; a launch would show 20.
    EXPECT_LT(std::abs(momentum(second).y), 1.0f);
}

TEST_F(JumpTrapTest, AFighterInItsGraceTimeIsLaunchedButNotStunnedAgain) {
    makePad(Vec3(0, 1, 0), 300.0f);
    // Freezing and stunning are separate effects: this flag holds off the stun, but the fighter
    // must still lose its movement and take the full 1 x 300 impulse.
    FighterRig bot = fighter("Bot", Vec3(0.0f), [](FighterRig& rig) { rig.stun->isNonStun = true; });
    stepUntilFired();
    EXPECT_FALSE(bot.stun->isStun);
    EXPECT_FALSE(bot.movement->CanMove) << "still frozen by the pad";
    expectNear(momentum(bot), Vec3(0, 300, 0));
}

TEST_F(JumpTrapTest, AnyBodyWithARigidBodySetsItOffButOnlyFightersAreLaunched) {
    makePad();
    // Qualified because hazards_test has a kBodyLayer of its own; the ball has to be on a layer in
    // the pad's kFighterMask to set it off.
    Rigidbody* crate = makeBall(Vec3(0.0f, 0.5f, 0.0f), katest::kBodyLayer);
    // Without gravity, any velocity found below would have to come from the pad.
    crate->setUseGravity(false);
    stepUntilFired();
    EXPECT_TRUE(block->activeSelf());
    expectNear(crate->velocity(), Vec3(0.0f));
}

} // namespace
