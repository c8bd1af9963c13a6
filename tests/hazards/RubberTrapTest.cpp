/*
 * Tests a bumper that stuns a fighter and pushes it away from a source point, with the same
 * strength whatever the distance. The fixture builds the bumper round the origin and steps the
 * engine until IsActive turns false, after which the fighter's momentum is compared with the
 * expected push. One suite varies where the source lies; a single test covers a bumper without a
 * source and a body that is no fighter.
 */
#include "hazards/RubberTrap.h"

#include "HazardScene.h"
#include "TrapFighters.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace hazards_test;
using ka::RubberTrap;
using katest::FighterRig;

namespace {

class RubberTrapTest : public ::testing::Test, protected TrapFighters {
protected:
    // A bumper volume round the origin; its push comes from `source` (its own centre when none).
    RubberTrap* makeBumper(Transform* source, float force = 120.0f) {
        GameObject* volume = makeVolume(Vec3(0.0f, 1.0f, 0.0f), Vec3(3.0f, 2.0f, 3.0f));
        auto* bumper = volume->addComponent<RubberTrap>();
        bumper->m_Collider = volume->getComponent<BoxCollider>();
        bumper->DetectLayer = kFighterMask;
        bumper->m_Source = source;
        bumper->force = force;
        volume->setActive(true);
        return bumper;
    }
    void stepUntilFired(const RubberTrap& bumper) {
        // Stops on the step in which the bumper fires, so momentum is read before later steps
        // alter it; 100 steps, or 2 s, is the limit.
        for (int step = 0; step < 100 && bumper.IsActive; ++step) {
            engine.tick(0.02f);
        }
        ASSERT_FALSE(bumper.IsActive) << "the bumper never fired";
    }
};

struct PushCase {
    const char* name;
    // In world space; the push runs from here towards the fighter's root.
    Vec3 source;
    Vec3 push; // momentum given to the root
};

void PrintTo(const PushCase& c, std::ostream* out) {
    *out << c.name;
}

class RubberTrapPushTest : public RubberTrapTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(RubberTrapPushTest, StunsAFighterAndPushesItAwayFromTheSource) {
    const PushCase& c = GetParam();
    Transform& source = GameObject::create("Source")->transform();
    source.setPosition(c.source);
    RubberTrap* bumper = makeBumper(&source);
    FighterRig bot = fighter("Bot", Vec3(1.0f, 0.0f, 0.0f));
    stepUntilFired(*bumper);
    EXPECT_TRUE(bot.stun->isStun);
    // From (-2, 0.9, 0) to the root is 3 m along x, yet the push is 120 and not 360, so the
    // direction is normalized. With the source exactly at the root there is no direction, and the
    // result must be zero; a NaN from dividing by zero length would fail this check.
    EXPECT_NEAR(glm::length(momentum(bot) - c.push), 0.0f, 1e-2f);
}

// The fighter's root stands at (1, 0.9, 0).
INSTANTIATE_TEST_SUITE_P(
    Sources, RubberTrapPushTest,
    ::testing::Values(PushCase{"beside it", Vec3(-2.0f, 0.9f, 0.0f), Vec3(120.0f, 0.0f, 0.0f)},
                      PushCase{"below it", Vec3(1.0f, -2.1f, 0.0f), Vec3(0.0f, 120.0f, 0.0f)},
                      PushCase{"exactly at it", Vec3(1.0f, 0.9f, 0.0f), Vec3(0.0f)}));

TEST_F(RubberTrapTest, WithoutASourceItPushesFromItsOwnPlaceAndLeavesOtherBodiesAlone) {
    RubberTrap* bumper = makeBumper(nullptr);
    // No tick has run yet: the bumper fills in its own transform as soon as it is activated.
    EXPECT_EQ(bumper->m_Source.get(), &bumper->transform());
    EXPECT_NEAR(glm::length(bumper->CalcForceDirection(bumper->transform())), 0.0f, 1e-6f);

    // Placed off the bumper's centre, because at the centre the push would be zero even for a
    // fighter. It floats, so gravity adds no velocity either.
    Rigidbody* ball = makeFloatingBall(Vec3(0.5f, 1.0f, 0.0f), katest::kBodyLayer);
    stepUntilFired(*bumper);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 1e-6f) << "only fighters are pushed";
}

} // namespace
