/*
 * Drives a stun trap through engine ticks and checks three outcomes: a source that was used
 * shrinks away and returns when the trap re-arms, a trap left with no usable source stuns the
 * fighter that set it off, and repeated firings draw from the whole list. Sources are made first
 * and handed over inside makeTrap; a body in the volume then sets the trap off, seen as IsActive
 * turning false. The fixture's trap pointer holds the trap made last, and the helpers and checks
 * read that one.
 */
#include "hazards/StunTrap.h"

#include "HazardScene.h"
#include "StunSourceScene.h"
#include "TrapFighters.h"

#include <gtest/gtest.h>
#include <set>

using namespace hazards_test;
using ka::StunSource;
using ka::StunTrap;
using katest::FighterRig;

namespace {

class StunTrapTest : public ::testing::Test, protected TrapFighters {
protected:
    // A trap volume round the origin (its sources are added before it wakes, as a map does).
    template <typename Author>
    StunTrap* makeTrap(Author&& author) {
        GameObject* volume = makeVolume(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f));
        trap = volume->addComponent<StunTrap>();
        trap->m_Collider = volume->getComponent<BoxCollider>();
        trap->DetectLayer = kFighterMask;
        author(*trap);
        volume->setActive(true);
        return trap;
    }
    void stepUntilFired() {
        // At most 100 ticks of 0.02 s, two seconds in all, so a trap that never fires ends in the
        // assertion below and not in an endless loop.
        for (int step = 0; step < 100 && trap->IsActive; ++step) {
            engine.tick(0.02f);
        }
        ASSERT_FALSE(trap->IsActive) << "the trap never fired";
    }

    StunTrap* trap = nullptr;
};

TEST_F(StunTrapTest, WithResetTheSourceShrinksAwayAndIsBackInPlaceWhenTheTrapReArms) {
    const Vec3 waiting(4.0f, 3.0f, 0.0f);
    StunSource* source = makeSource(waiting);
    makeTrap([&](StunTrap& t) {
        t.Sources.emplace_back(source);
        t.reset = true;
        t.DeactiveDuration = 5.0f;
        // The shrinking fills the end of the pause: with a pause of 5 s and a scale time of 1 s it
        // starts 5 - 1 = 4 s after the firing.
        t.scaleDuration = 1.0f;
    });
    Rigidbody* ball = makeFloatingBall(Vec3(0.0f, 1.0f, 0.0f), katest::kBodyLayer);
    stepUntilFired();
    const double fired = engine.clocks().time;
    // Out of the trap, so that it does not fire again as soon as it re-arms.
    ball->transform().setPosition(Vec3(-10.0f, 1.0f, 0.0f));
    EXPECT_EQ(trap->curSource.get(), source);
    EXPECT_TRUE(source->IsActive);
    EXPECT_TRUE(shown(*source));

    runUntil(engine, fired + 3.95);
    EXPECT_FLOAT_EQ(source->transform().localScale().x, 1.0f) << "full-sized until 4 s";
    EXPECT_LT(source->transform().position().y, 1.0f) << "fell";
    runUntil(engine, fired + 4.5);
    EXPECT_GT(source->transform().localScale().x, 0.0f);
    EXPECT_LT(source->transform().localScale().x, 1.0f) << "shrinking";
    // Half a frame past 5 s, so that rounding in the frame times cannot leave the re-arming step
    // out.
    runUntil(engine, fired + 5.0 + 0.5 * kFrame);
    EXPECT_TRUE(trap->IsActive);
    EXPECT_FALSE(shown(*source));
    EXPECT_FALSE(source->IsActive);
    EXPECT_TRUE(source->rb->isKinematic());
    EXPECT_FLOAT_EQ(source->transform().localScale().x, 1.0f);
    EXPECT_NEAR(glm::length(source->transform().position() - waiting), 0.0f, 1e-4f);
}

TEST_F(StunTrapTest, WithoutUsableSourcesItStunsTheFighterThatSetItOff) {
    struct Case {
        const char* name;
        bool switchedOffSource;
    };
    for (const Case& c : {Case{"no sources", false}, Case{"only a switched-off source", true}}) {
        SCOPED_TRACE(c.name);
        // A fresh engine and floor for each case; the ticks below go to this scene's engine, not
        // to the fixture's.
        TrapFighters scene;
        makeTrap([&](StunTrap& t) {
            if (c.switchedOffSource) {
                StunSource* source = makeSource(Vec3(4.0f, 3.0f, 0.0f));
                source->gameObject().setActive(false);
                t.Sources.emplace_back(source);
            }
        });
        // Holds in the second case too, although a source was added there: the trap drops a source
        // whose object is inactive as it wakes.
        EXPECT_TRUE(trap->Sources.empty());
        FighterRig bot = scene.fighter("Bot", Vec3(0.0f));
        for (int step = 0; step < 10 && trap->IsActive; ++step) {
            scene.engine.tick(0.02f);
        }
        EXPECT_FALSE(trap->IsActive);
        EXPECT_TRUE(bot.stun->isStun);
    }
}

TEST_F(StunTrapTest, PicksAmongAllItsSourcesEachTimeUsedOnesIncluded) {
    std::vector<StunSource*> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(makeSource(Vec3(4.0f + 2.0f * static_cast<float>(i), 3.0f, 0.0f)));
    }
    makeTrap([&](StunTrap& t) {
        for (StunSource* source : sources) {
            t.Sources.emplace_back(source);
        }
        t.DeactiveDuration = 0.1f;
    });
    // A ball resting inside sets the trap off again each time it re-arms.
    makeFloatingBall(Vec3(0.0f, 1.0f, 0.0f), katest::kBodyLayer);
    std::set<StunSource*> chosen;
    std::vector<StunSource*> order;
    for (int fire = 0; fire < 30; ++fire) {
        stepUntilFired();
        order.push_back(trap->curSource.get());
        chosen.insert(trap->curSource.get());
        runUntil(engine, engine.clocks().time + 0.1);
    }
    // If the picks are even, 30 firings miss one of three sources in only about two runs out of
    // 100,000.
    EXPECT_EQ(chosen.size(), 3u);
    bool repeated = false;
    for (std::size_t i = 1; i < order.size(); ++i) {
        repeated = repeated || order[i] == order[i - 1];
    }
    EXPECT_TRUE(repeated) << "a used source can be chosen again";
}

} // namespace
