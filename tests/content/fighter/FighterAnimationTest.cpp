/*
 * Checks the fighter's animation on two levels. The clip tests sample rotations and events
 * straight from the data, without an engine, to see that swings and steps have the right shape.
 * The animator tests build a skeleton in an engine, set the parameters the game would set, tick in
 * fixed steps and read back the current state, the bone rotations and the swing events a log
 * component received. Since the clips and the state graph meet only in the animator, those tests
 * are the ones that cover the two together.
 */
#include "content/fighter/FighterAnimatorController.h"
#include "content/fighter/FighterClips.h"
#include "content/fighter/FighterSkeleton.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ka::content;
using engine::AnimationClip;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kDt = 0.02f;

// A bone without a track in the clip reads as the identity rotation, so a missing track counts as
// no movement and not as an error.
Quat sample(const AnimationClip& clip, FighterBone bone, float time) {
    const int track = clip.findTrack(bonePath(bone));
    return track < 0 ? engine::identityQuat() : AnimationClip::sampleRotation(clip.tracks()[track], time);
}

// How far forward (+Z) a hanging limb's far end points under `rotation`: positive swings forward.
float forwardSwing(const Quat& rotation) {
    // The limb hangs along -Y. Unrotated it gives 0, and a turn of -30 degrees about X gives 0.5.
    return (rotation * Vec3(0.0f, -1.0f, 0.0f)).z;
}

// Stands in for the game's attack-variant behaviour: hands out the variants in a fixed order.
class ScriptedVariant : public engine::StateMachineBehaviour {
public:
    std::vector<int> order;
    std::size_t next = 0;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) override {
        // Wraps round at the end of the list. The order has to be filled before the state is first
        // entered, because the remainder by an empty size is undefined.
        animator.setInteger(kAttackTypeParameter, order[next++ % order.size()]);
    }
};

// Counts the swing events in order.
class SwingLog : public engine::Component {
    KA_COMPONENT(SwingLog)
public:
    std::string calls;
    // Takes the two swing events and answers false for other names, which tells the caller that
    // nothing here handled them.
    bool invokeByName(std::string_view method) override {
        if (method == "OnStartAttack") {
            calls += '[';
        } else if (method == "OnStopAttack") {
            calls += ']';
        } else {
            return false;
        }
        return true;
    }
};

TEST(FighterClips, EverySwingOpensItsHitWindowOnceAfterTheWindUp) {
    for (const auto& clip : fighterClips().attacks) {
        SCOPED_TRACE(clip->name());
        std::vector<std::string> methods;
        // A negative start marks an event that was never found, and the wind-up check below then
        // fails on it.
        float start = -1.0f;
        float stop = -1.0f;
        for (const auto& event : clip->events()) {
            if (event.method == "OnStartAttack" || event.method == "OnStopAttack") {
                methods.push_back(event.method);
                (event.method == "OnStartAttack" ? start : stop) = event.time;
            }
        }
        // Comparing the whole list checks count and order at once: a second window, a missing stop
        // or a stop before the start would all differ.
        EXPECT_EQ(methods, (std::vector<std::string>{"OnStartAttack", "OnStopAttack"}));
        EXPECT_FALSE(clip->isLooping());
        EXPECT_GT(start, 0.15f * clip->length());
        EXPECT_LT(stop, clip->length());
        // The weapon arm covers a wide arc between the start of the swing and its strike.
        const float windUpToStrike =
            engine::angleBetween(sample(*clip, FighterBone::UpperArmR, start - 0.05f),
                                 sample(*clip, FighterBone::UpperArmR, stop - 0.1f));
        // The angle is in degrees, between the arm just before the window opens and the arm 0.1 s
        // before it closes.
        EXPECT_GT(windUpToStrike, 60.0f);
    }
}

TEST(FighterClips, WalkSwingsLegsInOppositionWithArmsCountering) {
    const AnimationClip& walk = *fighterClips().walk;
    ASSERT_TRUE(walk.isLooping());
    float leftLegRange = 0.0f;
    for (float t = 0.0f; t < walk.length(); t += walk.length() / 20.0f) {
        const float leftLeg = forwardSwing(sample(walk, FighterBone::UpperLegL, t));
        const float rightLeg = forwardSwing(sample(walk, FighterBone::UpperLegR, t));
        const float leftArm = forwardSwing(sample(walk, FighterBone::UpperArmL, t));
        // Where the legs pass each other both values are near zero and their signs mean little, so
        // those samples are skipped.
        if (std::abs(leftLeg - rightLeg) > 0.3f) {
            // Opposite swings give a negative product, for example 0.4 and -0.4 give -0.16; the
            // small positive limit leaves room for a limb close to vertical.
            EXPECT_LT(leftLeg * rightLeg, 0.01f) << "legs at " << t;
            EXPECT_LT(leftLeg * leftArm, 0.01f) << "left arm against left leg at " << t;
        }
        leftLegRange = std::max(leftLegRange, std::abs(leftLeg));
    }
    EXPECT_GT(leftLegRange, 0.4f);
    const int hipsTrack = walk.findTrack(bonePath(FighterBone::Hips));
    ASSERT_GE(hipsTrack, 0);
    // The hips must bob: they are compared at the start of the cycle and a quarter of the way
    // through it.
    const float low = AnimationClip::samplePosition(walk.tracks()[hipsTrack], 0.0f).y;
    const float high = AnimationClip::samplePosition(walk.tracks()[hipsTrack], walk.length() / 4.0f).y;
    EXPECT_GT(high - low, 0.02f);
}

// Members are initialised in the order they are declared, and they need it: the skeleton is built
// once the engine exists, and the log is attached to the skeleton's root.
class FighterAnimator : public ::testing::Test {
protected:
    engine::Engine engine;
    FighterSkeleton skeleton = buildFighterSkeleton(nullptr);
    SwingLog* log = skeleton.root->addComponent<SwingLog>();

    std::string state() const { return std::string(skeleton.animator->getCurrentStateName()); }

    // Runs `seconds` of frames and lists every state that played, without repeats in a row.
    std::vector<std::string> play(float seconds) {
        std::vector<std::string> seen;
        // Adding 0.5 rounds to the nearest frame count, so 3.0 s gives 150 frames even if the
        // division falls just short. The state is read once after each tick, so one that comes and
        // goes within a tick is not seen.
        for (int frame = 0; frame < static_cast<int>(seconds / kDt + 0.5f); ++frame) {
            engine.tick(kDt);
            if (seen.empty() || seen.back() != state()) {
                seen.push_back(state());
            }
        }
        return seen;
    }
};

TEST_F(FighterAnimator, StandsIdleThenWalksWhileWalkHolds) {
    engine.runFrames(5, kDt);
    EXPECT_EQ(state(), kIdleState);
    const Quat standing = skeleton.bones[boneIndex(FighterBone::UpperLegL)]->localRotation();
    skeleton.animator->setBool(kWalkParameter, true);
    engine.runFrames(20, kDt);
    EXPECT_EQ(state(), kWalkState);
    float widest = 0.0f;
    for (int frame = 0; frame < 25; ++frame) {
        engine.tick(kDt);
        // The widest angle over half a second is kept, since a single frame could catch the leg
        // passing through its standing pose.
        widest = std::max(
            widest, engine::angleBetween(standing,
                                         skeleton.bones[boneIndex(FighterBone::UpperLegL)]->localRotation()));
    }
    EXPECT_GT(widest, 20.0f);
    skeleton.animator->setBool(kWalkParameter, false);
    engine.runFrames(20, kDt);
    EXPECT_EQ(state(), kIdleState);
}

TEST_F(FighterAnimator, AttackPlaysTheChosenVariantsAndOpensTheWeaponOncePerSwing) {
    // The order starts with 2 so that a graph ignoring the parameter and playing its variants in
    // sequence would fail.
    skeleton.attackStates.at(0)->addBehaviour<ScriptedVariant>().order = {2, 0, 1};
    skeleton.animator->rebind();
    skeleton.animator->setBool(kWalkParameter, true);
    engine.runFrames(10, kDt);
    skeleton.animator->setBool(kAttackParameter, true);
    std::vector<std::string> swings;
    for (const std::string& name : play(3.0f)) {
        // rfind with position 0 is a prefix test. The select state is left out because it picks a
        // swing and is not one itself.
        if (name.rfind("Attack", 0) == 0 && name != kAttackSelectState) {
            swings.push_back(name);
        }
    }
    ASSERT_GE(swings.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(swings.begin(), swings.begin() + 3),
              (std::vector<std::string>{"Attack2", "Attack0", "Attack1"}));
    skeleton.animator->setBool(kAttackParameter, false);
    // Gives the swing under way time to finish. The walk flag is still set, so the fighter goes
    // back to walking and not to idle.
    const std::vector<std::string> after = play(1.5f);
    EXPECT_EQ(after.back(), kWalkState);
    std::string expected;
    // One open and close is expected for each swing seen, in strict turn, so a window left open or
    // opened twice changes the string.
    for (std::size_t i = 0; i < swings.size(); ++i) {
        expected += "[]";
    }
    EXPECT_EQ(log->calls, expected);
}

TEST_F(FighterAnimator, SwingsPlayAtTheAttackSpeed) {
    skeleton.animator->setFloat(kSpeedFactorParameter, 0.5f);
    skeleton.animator->setBool(kAttackParameter, true);
    engine.runFrames(15, kDt);
    // No scripted variant is attached here, so the attack type keeps its default and the first
    // swing plays.
    ASSERT_EQ(state(), kAttackStates[0]);
    EXPECT_FLOAT_EQ(skeleton.animator->getCurrentAnimatorStateInfo().speed, 0.5f);
    // At full speed 0.8 s would carry the slash past both events; at half speed only the first.
    engine.runFrames(40, kDt);
    // 40 frames of 0.02 s are 0.8 s of game time but only 0.4 s of the clip.
    EXPECT_EQ(log->calls, "[");
}

TEST_F(FighterAnimator, SkillPoseCutsInAndReturnsToIdle) {
    skeleton.animator->setBool(kAttackParameter, true);
    engine.runFrames(20, kDt);
    // The attack flag is still on, so the skill has to interrupt the attack and not wait for idle.
    skeleton.animator->setBool(kSkillParameter, true);
    engine.runFrames(10, kDt);
    EXPECT_EQ(state(), kSkillState);
    // Arms spread: the weapon arm points out to the right.
    const Vec3 arm = skeleton.bones[boneIndex(FighterBone::UpperArmR)]->localRotation() * Vec3(0, -1, 0);
    // The arm is a unit vector, so more than 0.9 along X means within about 26 degrees of straight
    // out.
    EXPECT_GT(arm.x, 0.9f);
    skeleton.animator->setBool(kSkillParameter, false);
    // Both flags are cleared, since an attack flag left on would send the fighter into another
    // swing instead of idle.
    skeleton.animator->setBool(kAttackParameter, false);
    engine.runFrames(15, kDt);
    EXPECT_EQ(state(), kIdleState);
}

} // namespace
