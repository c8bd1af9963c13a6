/*
 * Checks how a clip stores and samples authored keys, how it orders events, and how clips and
 * controllers refuse bad authoring. The clip tests build a clip through chained calls and read it
 * back directly, with no engine or scene running. The invalid cases run from a table of small
 * functions that must throw std::invalid_argument. The last test pins the name hash to fixed
 * values.
 */
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorHash.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using namespace engine;

namespace {

// Rotation keys go in at 1.0 s and then 0.5 s, so a clip that kept authoring order would sample
// wrongly. At 0.75 s the result is half-way from 0 to 90 degrees, which is 45. Samples at 0.1 s
// and 1.9 s fall outside the rotation keys and take the nearest one.
TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsOutside) {
    AnimationClip clip("walk", 2.0f, true);
    clip.rotationKey("Hips", 1.0f, eulerDegrees(0, 90, 0))
        .rotationKey("Hips", 0.5f, identityQuat())
        .positionKey("Hips", 0.0f, Vec3(0, 1, 0))
        .positionKey("Hips", 2.0f, Vec3(0, 3, 0));
    ASSERT_EQ(clip.tracks().size(), 1u);
    const AnimationClip::Track& hips = clip.tracks()[0];
    EXPECT_NEAR(angleBetween(AnimationClip::sampleRotation(hips, 0.75f), eulerDegrees(0, 45, 0)), 0.0f, 1e-2f)
        << "keys are kept in time order whatever the authoring order";
    EXPECT_NEAR(angleBetween(AnimationClip::sampleRotation(hips, 0.1f), identityQuat()), 0.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(AnimationClip::sampleRotation(hips, 1.9f), eulerDegrees(0, 90, 0)), 0.0f, 1e-2f);
    // A quarter of the way from y = 1 to y = 3 gives 1 + 2 * 0.25 = 1.5. Position and rotation
    // keys of one bone share a track but are interpolated separately.
    EXPECT_NEAR(AnimationClip::samplePosition(hips, 0.5f).y, 1.5f, 1e-5f);
    // 5 s into a 2 s loop is two whole loops plus 1 s.
    EXPECT_FLOAT_EQ(clip.clipTime(5.0), 1.0f) << "looping clips wrap";
    EXPECT_FLOAT_EQ(AnimationClip("once", 2.0f, false).clipTime(5.0), 2.0f) << "others clamp";
    EXPECT_EQ(clip.findTrack("Hips/Spine"), -1);
}

TEST(AnimationClipTest, EventsStaySortedAndKeepAuthoringOrderAtOneTime) {
    AnimationClip clip("attack", 1.0f);
    clip.addEvent(0.6f, "OnStopAttack").addEvent(0.2f, "OnStartAttack").addEvent(0.6f, "OnSwingAudio");
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].method, "OnStartAttack");
    EXPECT_EQ(clip.events()[1].method, "OnStopAttack");
    EXPECT_EQ(clip.events()[2].method, "OnSwingAudio");
}

TEST(AnimationClipTest, InvalidAuthoringThrows) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Wrapping each case in a function delays the throw until EXPECT_THROW calls it, not while the
    // table is being built.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"zero length", [] { AnimationClip("c", 0.0f); }},
        {"nan length", [nan] { AnimationClip("c", nan); }},
        {"key after the end", [] { AnimationClip("c", 1.0f).rotationKey("Hips", 1.5f, identityQuat()); }},
        {"negative key", [] { AnimationClip("c", 1.0f).positionKey("Hips", -0.1f, Vec3(0)); }},
        {"zero rotation", [] { AnimationClip("c", 1.0f).rotationKey("Hips", 0.5f, Quat(0, 0, 0, 0)); }},
        {"nan position", [nan] { AnimationClip("c", 1.0f).positionKey("Hips", 0.5f, Vec3(nan)); }},
        {"nameless event", [] { AnimationClip("c", 1.0f).addEvent(0.5f, ""); }},
        {"duplicate parameter",
         [] {
             AnimatorController c;
             c.addBool("Attack");
             // Parameter names are shared across types, so a float may not reuse a bool's name.
             c.addFloat("Attack");
         }},
        {"duplicate state",
         [] {
             AnimatorController c;
             c.addState("Idle", nullptr);
             c.addState("Idle", nullptr);
         }},
        {"unknown state",
         [] {
             AnimatorController c;
             c.addState("Idle", nullptr);
             c.addTransition("Idle", "Walk");
         }},
        {"unknown parameter",
         [] {
             AnimatorController c;
             c.addState("Idle", nullptr);
             // The transition itself is valid, so the throw has to come from naming an undeclared
             // parameter.
             c.addTransition("Idle", "Idle").ifTrue("Walk");
         }},
        {"bool compared as an int",
         [] {
             AnimatorController c;
             c.addBool("Walk");
             c.addState("Idle", nullptr);
             c.addTransition("Idle", "Idle").ifEquals("Walk", 1);
         }},
        {"speed from an int",
         [] {
             AnimatorController c;
             c.addInt("AttackType");
             c.addState("Idle", nullptr).setSpeedParameter("AttackType");
         }},
        {"negative fade",
         [] {
             AnimatorController c;
             c.addState("Idle", nullptr);
             c.addAnyStateTransition("Idle").duration(-1.0f);
         }},
    };
    for (const auto& [label, author] : cases) {
        EXPECT_THROW(author(), std::invalid_argument) << label;
    }
}

TEST(AnimationClipTest, NameHashIsStableFnv1a) {
    // The static_assert also requires the hash to be computable at compile time. Both constants
    // are above the int range, so the casts turn them into negative ints.
    static_assert(animatorHash("") == static_cast<int>(2166136261u));
    EXPECT_EQ(animatorHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(animatorHash("Attack"), animatorHash("AttackType"));
}

} // namespace
