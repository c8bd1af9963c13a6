/*
 * Tests a stun source that waits hidden and kinematic, is released by ActivePhysic() to fall, and
 * returns to its starting state through ReUse(). The tests build the source inactive, let it wake,
 * release it and step the engine until its uses are spent or time runs out. They cover the release
 * and reset cycle, a normal source that stuns the fighter it lands on, an explosive one that
 * blasts everyone within a radius, and a source that falls off the map.
 */
#include "hazards/StunSource.h"

#include "HazardScene.h"
#include "StunSourceScene.h"
#include "TrapFighters.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace hazards_test;
using ka::StunSource;
using katest::FighterRig;
using Kind = ka::StunSource::StunTrapType;

namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

class StunSourceTest : public ::testing::Test, protected TrapFighters, protected HitEffects {
protected:
    // Steps until the source has no use left (or a time limit).
    void stepUntilSpent(const StunSource& source, float limit = 3.0f) {
        // The default limit comes to about 150 steps of 0.02 s. Running out of time is no failure
        // here, since some cases expect the use to remain; when the last use goes, the loop ends
        // on that very step.
        for (int step = 0; step < static_cast<int>(limit / 0.02f) && source.m_AmountUse > 0; ++step) {
            engine.tick(0.02f);
        }
    }
};

TEST_F(StunSourceTest, ReleaseShowsAndDropsItAndReUsePutsItBackAsItWaited) {
    // Turned, and scaled below, away from the defaults, so that a reset to plain defaults would
    // not pass for a restored pose.
    const Quat tilted = eulerDegrees(0.0f, 30.0f, 0.0f);
    StunSource* source = makeSource(Vec3(2.0f, 6.0f, 0.0f), [&](StunSource& s) {
        s.transform().setRotation(tilted);
        s.transform().setLocalScale(Vec3(1.5f));
        s.m_AmountUse = 2;
        s.m_StartForce = Vec3(0.5f, 0.0f, 0.0f);
    });
    engine.tick(0.02f);
    EXPECT_FALSE(shown(*source));
    EXPECT_TRUE(source->rb->isKinematic());

    source->ActivePhysic(true);
    EXPECT_TRUE(shown(*source));
    EXPECT_FALSE(source->rb->isKinematic());
    EXPECT_TRUE(source->rb->useGravity());
    // Read before any tick, so velocity times mass is the start force alone, applied as an
    // impulse.
    expectNear(source->rb->velocity() * source->rb->mass(), Vec3(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(source->IsActive);
    // The two runs end at 0.9 s and 1.1 s, on either side of the one-second live time. After 0.9 s
    // it has fallen about 4 m, from y = 6 to about 2.
    engine.runFor(0.9f);
    EXPECT_TRUE(source->IsActive);
    EXPECT_LT(source->transform().position().y, 3.0f) << "falling";
    engine.runFor(0.2f);
    EXPECT_FALSE(source->IsActive) << "live for m_AutoDeactiveTime only";

    // Spoils the uses and the scale by hand; the fall has already changed the position. ReUse()
    // must bring all of them back.
    source->m_AmountUse = 0;
    source->transform().setLocalScale(Vec3(0.1f));
    source->ReUse();
    EXPECT_FALSE(shown(*source));
    EXPECT_TRUE(source->rb->isKinematic());
    EXPECT_FALSE(source->rb->useGravity());
    EXPECT_FALSE(source->IsActive);
    EXPECT_EQ(source->m_AmountUse, 2);
    expectNear(source->transform().position(), Vec3(2.0f, 6.0f, 0.0f));
    expectNear(source->transform().localScale(), Vec3(1.5f));
    EXPECT_LT(angleBetween(source->transform().rotation(), tilted), 0.1f);
    // Half a second more shows that the source really rests and does not start falling again.
    engine.runFor(0.5f);
    expectNear(source->transform().position(), Vec3(2.0f, 6.0f, 0.0f));

    // A release that is not live shows the source and leaves it kinematic.
    source->ActivePhysic(false);
    EXPECT_TRUE(shown(*source));
    EXPECT_TRUE(source->rb->isKinematic());
    EXPECT_FALSE(source->IsActive);
}

struct DropCase {
    const char* name;
    float height; // of the source's centre above the fighter's head
    bool stuns;
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class NormalSourceDropTest : public StunSourceTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(NormalSourceDropTest, StunsTheFighterItLandsOnOnlyWhileLive) {
    const DropCase& c = GetParam();
    FighterRig bot = fighter("Bot", Vec3(0.0f));
    // A standing fighter's head is at 1.8 m, so a height of 1 puts the source's centre at 2.8 m.
    StunSource* source = makeSource(Vec3(0.0f, 1.8f + c.height, 0.0f), [&](StunSource& s) {
        s.detectLayer = kFighterMask;
        s.m_HitEffect.Template = spark;
    });
    engine.tick(0.02f);
    source->ActivePhysic(true);
    // The 3 s limit outlasts even the 1.5 s fall, so in the late case the source does reach the
    // fighter and fails to stun because its live time is over.
    stepUntilSpent(*source);
    EXPECT_EQ(bot.stun->isStun, c.stuns);
    // One use is the default: a stun spends it, and a late landing leaves it.
    EXPECT_EQ(source->m_AmountUse, c.stuns ? 0 : 1);
    ASSERT_EQ(sparks().size(), c.stuns ? 1u : 0u);
    if (c.stuns) {
        // Where the fighter's capsule is nearest the source: the top of its head.
        expectNear(sparks().front()->transform().position(), Vec3(0.0f, 1.8f, 0.0f), 0.1f);
    }
}

// Falling 1 m takes 0.45 s; 11 m take 1.5 s, after the default live second.
INSTANTIATE_TEST_SUITE_P(Drops, NormalSourceDropTest,
                         ::testing::Values(DropCase{"landing within its live time", 1.0f, true},
                                           DropCase{"landing after 1.5 s", 11.0f, false}));

TEST_F(StunSourceTest, ASourceThatFallsOffTheMapIsPutAwayWhereItIs) {
    // Far out beside the floor: nothing below it.
    StunSource* source = makeSource(Vec3(500.0f, 6.0f, 0.0f), [](StunSource& s) { s.m_AmountUse = 2; });
    engine.tick(0.02f);
    source->ActivePhysic(true);
    // Two seconds of falling cover about 20 m and 3.5 s about 60 m, so the source must pass
    // kLostDepth between these two checks.
    engine.runFor(2.0f);
    EXPECT_FALSE(source->rb->isKinematic()) << "still falling, 20 m down";
    engine.runFor(1.5f);
    ASSERT_TRUE(source->rb->isKinematic());
    EXPECT_FALSE(shown(*source));
    EXPECT_FALSE(source->rb->useGravity());
    // Being lost costs no use.
    EXPECT_EQ(source->m_AmountUse, 2);
    const float putAway = source->transform().position().y;
    EXPECT_LT(putAway, 6.0f - StunSource::kLostDepth);
    // By then it falls at no more than about 34 m/s, less than 0.7 m per 0.02 s step, so 3 m
    // allows for a few steps of delay.
    EXPECT_GT(putAway, 6.0f - StunSource::kLostDepth - 3.0f) << "put away as soon as it got that deep";
    engine.runFor(1.0f);
    // An exact comparison is right here, because a kinematic body without velocity does not move
    // at all.
    EXPECT_EQ(source->transform().position().y, putAway);

    source->ReUse();
    expectNear(source->transform().position(), Vec3(500.0f, 6.0f, 0.0f));
}

TEST_F(StunSourceTest, ANormalSourceSpendsNothingOnBodiesItDoesNotStun) {
    struct Case {
        const char* name;
        // Read only for the plain body; in the fighter case the source's mask is changed instead.
        int layer;
        bool fighter;
    };
    for (const Case& c : {Case{"a plain body on its layers", katest::kBodyLayer, false},
                          Case{"a fighter off its layers", katest::kBodyLayer, true}}) {
        SCOPED_TRACE(c.name);
        // A separate scene for each case, so nothing carries over. The loop has to tick
        // scene.engine, not the fixture's engine.
        TrapFighters scene;
        StunSource* source = makeSource(Vec3(0.0f, 3.0f, 0.0f), [&](StunSource& s) {
            s.detectLayer = c.fighter ? static_cast<int>(layerBit(kOtherLayer)) : kFighterMask;
        });
        if (c.fighter) {
            scene.fighter("Bot", Vec3(0.0f));
        } else {
            Rigidbody* crate = makeBall(Vec3(0.0f, 1.0f, 0.0f), c.layer, 0.5f);
            // Held in place at y = 1 so that the source surely lands on it; the fall takes about
            // half a second, well within the live time.
            crate->setKinematic(true);
        }
        scene.engine.tick(0.02f);
        source->ActivePhysic(true);
        scene.engine.runFor(1.0f);
        EXPECT_EQ(source->m_AmountUse, 1);
    }
}

TEST_F(StunSourceTest, AnExplosiveSourceBurstsOnTheFloorAndStunsAndBlastsOnlyWithinItsRadius) {
    // The source lands at (-0.4, 0, 0); the near fighters' centres are 1.35 m from there, the far
    // one's body is more than 3 m away.
    FighterRig near = fighter("Near", Vec3(0.6f, 0.0f, 0.0f));
    FighterRig graced =
        fighter("Graced", Vec3(-1.4f, 0.0f, 0.0f), [](FighterRig& rig) { rig.stun->isNonStun = true; });
    FighterRig far = fighter("Far", Vec3(3.0f, 0.0f, 0.0f));
    // Turned away from the default so that the check on the copy's rotation below proves it was
    // taken from the template.
    spark->transform().setRotation(eulerDegrees(90.0f, 0.0f, 0.0f));
    StunSource* source = makeSource(Vec3(-0.4f, 1.0f, 0.0f), [&](StunSource& s) {
        s.m_TrapType = Kind::Explosion;
        s.detectLayer = kFighterMask;
        s.m_Radius = 2.0f;
        s.m_HitEffect.Template = spark;
    });
    engine.tick(0.02f);
    source->ActivePhysic(true);
    stepUntilSpent(*source);
    // Checked first, because the momenta below mean something only if the burst has just happened.
    ASSERT_EQ(source->m_AmountUse, 0) << "burst on first touching the floor";

    const Vec3 contact(-0.4f, 0.0f, 0.0f);
    ASSERT_EQ(sparks().size(), 1u);
    expectNear(sparks().front()->transform().position(), contact, 0.01f);
    EXPECT_LT(angleBetween(sparks().front()->transform().rotation(), spark->transform().rotation()), 0.1f);

    // Pushed from 3 m below the contact point, with the strength falling linearly to the radius.
    const auto blast = [&](const FighterRig& rig) {
        // For the near fighter the centre is (1, 0.9, 0) from the contact, 1.35 m away, so the
        // falloff is 1 - 1.35 / 2, about 0.33. The direction from 3 m below is (1, 3.9, 0)
        // normalized, which gives a momentum of roughly (8, 32, 0): mostly upward.
        const Vec3 centre = rig.fighter->GetRootPhysic()->worldCenterOfMass();
        const float falloff = 1.0f - glm::length(centre - contact) / 2.0f;
        return glm::normalize(centre - (contact - Vec3(0.0f, 3.0f, 0.0f))) * (100.0f * falloff);
    };
    EXPECT_TRUE(near.stun->isStun);
    expectNear(momentum(near), blast(near), 0.5f);
    EXPECT_FALSE(graced.stun->isStun) << "blasted but not stunned again";
    expectNear(momentum(graced), blast(graced), 0.5f);
    EXPECT_FALSE(far.stun->isStun);
    // Beyond the radius the formula above would turn negative and pull the fighter in, so the far
    // one is compared with zero instead of blast().
    expectNear(momentum(far), Vec3(0.0f), 0.5f);

    // Spent: a fighter it touches later is left alone.
    far.object->transform().setPosition(source->transform().position() + Vec3(0.5f, 0.9f, 0.0f));
    // The release was well under a second ago, so the live time has not run out yet, and the
    // fighter is spared because no use is left.
    engine.runFor(0.2f);
    EXPECT_FALSE(far.stun->isStun);
}

} // namespace
