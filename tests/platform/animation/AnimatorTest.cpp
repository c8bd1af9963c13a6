/*
 * Drives an animator on a two-bone rig and checks its states, parameters, fades and bone poses.
 * Tests build a controller, attach it with addAnimator, set parameters, then run frames of fixed
 * length, since transitions and poses are checked after the engine advances. Expected angles come
 * from clips that turn the hips evenly, so the angle shows how much time was played. Further tests
 * cover copied rigs, rebinding after a bone is replaced, logged misuse and disabling.
 */
#include "TwoBoneRig.h"
#include "platform/log/Log.h"

#include <cctype>
#include <functional>
#include <limits>

using namespace engine;
using engine::testing::TwoBoneRig;

namespace {

constexpr float kFrame = 0.125f; // exact in binary, so playback times add up exactly

// Counts its callbacks and, like an attack state's behaviour, writes an int parameter on entry.
class CountingBehaviour : public StateMachineBehaviour {
public:
    int enters = 0;
    int exits = 0;
    int updates = 0;
    // Differs from the 1 that the test configures, so reading 1 later shows that the configured
    // value was kept.
    int attackType = 2;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        ++enters;
        EXPECT_TRUE(state.isName("Attack"));
        // Writes through the animator passed in, so the value lands in the parameters of the
        // animator that entered the state.
        animator.setInteger("AttackType", attackType);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++exits; }
};

class AnimatorTest : public TwoBoneRig {};

// Four frames of 0.125 s play half of a 1 s clip, so a turn from 0 to 90 degrees stands at 45. The
// entry state is the first one added and is current before any frame runs.
TEST_F(AnimatorTest, EntryStatePlaysItsClipOnTheBones) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", turnClip("idle", 0, 90));
    Animator* animator = addAnimator(controller);
    EXPECT_EQ(animator->getCurrentStateName(), "Idle");
    engine.runFrames(4, kFrame);
    EXPECT_NEAR(turnOf(hips), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    // Bone paths are relative to the animator's object, so "Rig" is not part of them. The address
    // comparison shows it is the scene's own transform and not a copy.
    EXPECT_EQ(animator->boneAt("Hips"), &hips->transform());
}

// `set` runs on a fresh animator sitting in "Idle", and `expected` is the state after one frame.
struct ConditionCase {
    const char* label;
    std::function<void(Animator&)> set;
    const char* expected;
};

class AnimatorConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// Transitions out of a state are tried in the order they were added, so the order of the lines
// below is part of the test. None has a duration, so a move is complete within the single frame
// that is run.
TEST_P(AnimatorConditions, MoveToTheFirstTransitionWhoseConditionsHold) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Walk");
    controller->addBool("Attack");
    controller->addInt("AttackType");
    controller->addFloat("Speed");
    controller->addTrigger("Hit");
    // "Idle" has to come first, because the first state added is the entry state.
    for (const char* state : {"Idle", "Walk", "Attack1", "Big", "Other", "Run", "Back", "Hurt"}) {
        controller->addState(state, turnClip(state, 0, 10));
    }
    controller->addTransition("Idle", "Walk").ifTrue("Walk");
    // Conditions chained on one transition must all hold. With Attack true and AttackType 1, the
    // transition to "Other" also qualifies, since 1 is not 0, but this one was added earlier and
    // wins.
    controller->addTransition("Idle", "Attack1").ifTrue("Attack").ifEquals("AttackType", 1);
    controller->addTransition("Idle", "Big").ifGreater("AttackType", 5);
    // With Attack true and AttackType 3, "Attack1" fails on 3 == 1 and "Big" fails on 3 > 5, which
    // leaves this one.
    controller->addTransition("Idle", "Other").ifTrue("Attack").ifNotEquals("AttackType", 0);
    controller->addTransition("Idle", "Run").ifGreater("Speed", 0.5f);
    controller->addTransition("Idle", "Back").ifLess("Speed", -0.5f);
    // Added after the transition to "Walk", yet it wins when Walk and Hit are both set, so
    // any-state transitions are tried ahead of the state's own.
    controller->addAnyStateTransition("Hurt").ifTrue("Hit");
    controller->addTransition("Walk", "Idle").ifFalse("Walk");
    Animator* animator = addAnimator(controller);

    GetParam().set(*animator);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(animator->getCurrentStateName(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"nothing set stays", [](Animator&) {}, "Idle"},
        ConditionCase{"bool true", [](Animator& a) { a.setBool("Walk", true); }, "Walk"},
        ConditionCase{"earlier transition wins",
                      [](Animator& a) {
                          a.setBool("Walk", true);
                          // Speed 1.0 also satisfies the transition to "Run", which was added
                          // later than the one to "Walk".
                          a.setFloat("Speed", 1.0f);
                      },
                      "Walk"},
        ConditionCase{"int equals with bool",
                      [](Animator& a) {
                          a.setBool("Attack", true);
                          a.setInteger("AttackType", 1);
                      },
                      "Attack1"},
        ConditionCase{"int equals alone is not enough", [](Animator& a) { a.setInteger("AttackType", 1); },
                      "Idle"},
        ConditionCase{"int not equals",
                      [](Animator& a) {
                          a.setBool("Attack", true);
                          a.setInteger("AttackType", 3);
                      },
                      "Other"},
        ConditionCase{"int greater",
                      [](Animator& a) { a.setInteger(Animator::stringToHash("AttackType"), 6); }, "Big"},
        ConditionCase{"float greater", [](Animator& a) { a.setFloat("Speed", 0.75f); }, "Run"},
        ConditionCase{"float at threshold is not greater", [](Animator& a) { a.setFloat("Speed", 0.5f); },
                      "Idle"},
        ConditionCase{"float less", [](Animator& a) { a.setFloat(Animator::stringToHash("Speed"), -1.0f); },
                      "Back"},
        ConditionCase{"trigger from any state",
                      [](Animator& a) {
                          a.setBool("Walk", true);
                          a.setTrigger("Hit");
                      },
                      "Hurt"}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) {
        std::string name = info.param.label;
        for (char& c : name) {
            // Labels contain spaces, which GoogleTest does not allow in test names.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(AnimatorTest, BoolFalseAndTriggersAreConsumed) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Walk");
    controller->addTrigger("Hit");
    controller->addState("Idle", turnClip("idle", 0, 10));
    controller->addState("Walk", turnClip("walk", 0, 10));
    // Lasts 0.25 s, so two frames of 0.125 s bring it to its end.
    controller->addState("Hurt", turnClip("hurt", 0, 10, 0.25f, false));
    controller->addTransition("Idle", "Walk").ifTrue("Walk");
    controller->addTransition("Walk", "Idle").ifFalse("Walk");
    controller->addTransition("Idle", "Hurt").ifTrue("Hit");
    // With no condition, the exit time alone decides when this transition is taken.
    controller->addTransition("Hurt", "Idle").exitTime(1.0f);
    Animator* animator = addAnimator(controller);

    animator->setBool("Walk", true);
    engine.runFrames(1, kFrame);
    animator->setBool("Walk", false);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(animator->getCurrentStateName(), "Idle");

    animator->setTrigger("Hit");
    engine.runFrames(1, kFrame);
    EXPECT_EQ(animator->getCurrentStateName(), "Hurt");
    engine.runFrames(2, kFrame);
    EXPECT_EQ(animator->getCurrentStateName(), "Idle") << "the non-looping clip ran to its exit time";
    // The extra frame matters: if Hit were still set, Idle would move straight back to Hurt here.
    engine.runFrames(1, kFrame);
    EXPECT_EQ(animator->getCurrentStateName(), "Idle") << "the trigger was used up by the first transition";
}

// Done is true from the start, so only the exit time holds the transition back. Three frames of
// 0.3 s reach 0.9, short of 0.95. The fourth reaches 1.2, which wraps to 0.2; comparing just the
// wrapped position with 0.95 would miss the crossing.
TEST_F(AnimatorTest, LoopingExitTimeComesRoundEveryLoop) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Done");
    controller->addState("Loop", turnClip("loop", 0, 10));
    controller->addState("Next", turnClip("next", 0, 10));
    controller->addTransition("Loop", "Next").ifTrue("Done").exitTime(0.95f);
    Animator* animator = addAnimator(controller);
    animator->setBool("Done", true);
    engine.runFrames(3, 0.3f);
    EXPECT_EQ(animator->getCurrentStateName(), "Loop") << "0.9 of the loop: not yet";
    engine.runFrames(1, 0.3f);
    EXPECT_EQ(animator->getCurrentStateName(), "Next") << "the frame wrapped past the exit point";
}

// Clip A holds the hips at 0 and the spine at 40 degrees. Clip B holds the hips at 80 and has no
// spine track, so the fade also shows what happens to a bone that one side leaves out.
TEST_F(AnimatorTest, CrossFadeBlendsTheBonesBetweenClips) {
    auto clipA = std::make_shared<AnimationClip>("a", 1.0f, true);
    clipA->rotationKey("Hips", 0.0f, identityQuat()).rotationKey("Hips/Spine", 0.0f, eulerDegrees(0, 40, 0));
    auto clipB = std::make_shared<AnimationClip>("b", 1.0f, true);
    clipB->rotationKey("Hips", 0.0f, eulerDegrees(0, 80, 0));
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Go");
    controller->addState("A", clipA);
    controller->addState("B", clipB);
    controller->addTransition("A", "B").ifTrue("Go").duration(0.5f);
    Animator* animator = addAnimator(controller);
    // Gives A a frame alone, so the spine is known to be at 40 degrees before the fade.
    engine.runFrames(1, kFrame);
    EXPECT_NEAR(turnOf(spine), 40.0f, 1e-3f);

    animator->setBool("Go", true);
    engine.runFrames(1, kFrame); // the fade starts at weight 0
    EXPECT_TRUE(animator->isInTransition());
    // The source stays the current state until the fade ends; the target is reported as the next
    // state meanwhile.
    EXPECT_EQ(animator->getCurrentStateName(), "A");
    EXPECT_TRUE(animator->getNextAnimatorStateInfo().isName("B"));
    // Two frames are 0.25 s of a 0.5 s fade, so the weight is 0.5: hips 0 to 80 gives 40, spine 40
    // to 0 gives 20.
    engine.runFrames(2, kFrame);
    EXPECT_NEAR(turnOf(hips), 40.0f, 1e-2f) << "half-way through the fade";
    EXPECT_NEAR(turnOf(spine), 20.0f, 1e-2f) << "a bone only A animates fades back to its rest pose";
    // These two frames bring the fade to 0.5 s, where B becomes the current state.
    engine.runFrames(2, kFrame);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->getCurrentStateName(), "B");
    EXPECT_NEAR(turnOf(hips), 80.0f, 1e-3f);
    EXPECT_NEAR(turnOf(spine), 0.0f, 1e-3f);
}

// The effective speed is the state's speed times the parameter's current value: 2 * 0.25 = 0.5.
// Half a second of frames then plays 0.25 of the clip, and the hips stand at 22.5 degrees.
TEST_F(AnimatorTest, StateSpeedIsMultipliedByItsFloatParameter) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addFloat("SpeedFactor", 1.0f);
    controller->addState("Loop", turnClip("loop", 0, 90)).setSpeed(2.0f).setSpeedParameter("SpeedFactor");
    controller->addState("Once", turnClip("once", 0, 90, 1.0f, false)).setSpeed(2.0f);
    Animator* animator = addAnimator(controller);
    animator->setFloat("SpeedFactor", 0.25f);
    engine.runFrames(4, kFrame);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(animator->getCurrentAnimatorStateInfo().speed, 0.5f);
    EXPECT_NEAR(turnOf(hips), 22.5f, 1e-3f);

    // The new value applies from the next frame. Speed is now 2 * 4 = 8, so 0.25 s adds 2.0 to the
    // earlier 0.25.
    animator->setFloat("SpeedFactor", 4.0f);
    engine.runFrames(2, kFrame);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.25f)
        << "a looping state's normalized time counts the loops";

    animator->play("Once");
    // One second at speed 2 would reach 2.0, but the time is clamped to 1.0 and the last key is
    // held.
    engine.runFrames(8, kFrame);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f) << "a clip that does not loop stops at its end";
    EXPECT_NEAR(turnOf(hips), 90.0f, 1e-3f);
}

// Behaviours configured on a controller serve as templates, and each animator works on its own
// copy. The second rig shares the controller but must see neither the callbacks nor the parameter
// writes of the first.
TEST_F(AnimatorTest, BehavioursEnterOncePerEntryAndBelongToOneAnimator) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Attack");
    controller->addInt("AttackType");
    controller->addState("Idle", turnClip("idle", 0, 10));
    // addBehaviour returns the new behaviour, so its fields can be set here, before an animator
    // copies it.
    controller->addState("Attack", turnClip("attack", 0, 90)).addBehaviour<CountingBehaviour>().attackType =
        1;
    controller->addTransition("Idle", "Attack").ifTrue("Attack").duration(0.25f);
    controller->addTransition("Attack", "Idle").ifFalse("Attack");
    Animator* animator = addAnimator(controller);
    // Copied before any parameter is set, so the second animator has no reason to leave Idle.
    GameObject* otherRig = GameObject::instantiate(*rig);
    Animator* other = otherRig->getComponent<Animator>();
    auto* behaviour = animator->getBehaviour<CountingBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(other->getBehaviour<CountingBehaviour>(), behaviour);
    EXPECT_EQ(behaviour->attackType, 1) << "the animator's copy keeps the configured fields";

    animator->setBool("Attack", true);
    // The 0.25 s fade spans several of these frames, yet entry must be reported once.
    engine.runFrames(5, kFrame);
    EXPECT_EQ(behaviour->enters, 1);
    // The parameter starts at 0, so the 1 was written by OnStateEnter.
    EXPECT_EQ(animator->getInteger("AttackType"), 1);
    EXPECT_GE(behaviour->updates, 4);
    animator->setBool("Attack", false);
    // The way back has no duration, so the exit is reported within this one frame.
    engine.runFrames(1, kFrame);
    EXPECT_EQ(behaviour->exits, 1);
    animator->setBool("Attack", true);
    engine.runFrames(3, kFrame);
    // Leaving and coming back counts as a second entry, on the same behaviour object.
    EXPECT_EQ(behaviour->enters, 2);
    EXPECT_EQ(other->getBehaviour<CountingBehaviour>()->enters, 0);
    EXPECT_EQ(other->getInteger("AttackType"), 0);
}

// The copy has speed 0 and stays at its first key while the original turns to 45 degrees. If both
// animators drove the same bones, the two angles could not both come out right.
TEST_F(AnimatorTest, CopiedSkeletonAnimatesItsOwnBones) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", turnClip("idle", 0, 90));
    addAnimator(controller);
    GameObject* copy = GameObject::instantiate(*rig);
    copy->getComponent<Animator>()->setSpeed(0.0f);
    engine.runFrames(4, kFrame);
    EXPECT_NEAR(turnOf(hips), 45.0f, 1e-3f);
    EXPECT_NEAR(turnOf(&copy->transform().find("Hips")->gameObject()), 0.0f, 1e-3f);
}

// The animator looks up its bones ahead of playing, so a new object at the same path is not picked
// up until rebind. Rebinding also returns to the entry state and resets parameters.
TEST_F(AnimatorTest, RebindFindsAReplacedBoneAndRestartsAtEntry) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Walk");
    controller->addState("Idle", turnClip("idle", 0, 90));
    controller->addState("Walk", turnClip("walk", 0, 90));
    controller->addTransition("Idle", "Walk").ifTrue("Walk");
    Animator* animator = addAnimator(controller);
    animator->setBool("Walk", true);
    engine.runFrames(2, kFrame);
    ASSERT_EQ(animator->getCurrentStateName(), "Walk");

    // The fixture's `hips` pointer must not be used after this; the checks below read `newHips`.
    GameObject::destroy(hips);
    engine.runFrames(1, kFrame);
    // The name and parent must match the track's path, or rebind would not find the bone.
    GameObject* newHips = GameObject::create("Hips", &rig->transform());
    animator->rebind();
    // Checked before another frame runs, so the reset happens inside rebind itself.
    EXPECT_EQ(animator->getCurrentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("Walk")) << "parameters start over at their defaults";
    // With Walk back at false, the animator stays in Idle and plays 0.5 s from the start, which is
    // 45 degrees.
    engine.runFrames(4, kFrame);
    EXPECT_NEAR(turnOf(newHips), 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, MisuseIsLoggedAndChangesNothing) {
    auto clip = std::make_shared<AnimationClip>("idle", 1.0f, true);
    clip->rotationKey("Hips/Missing", 0.0f, eulerDegrees(0, 30, 0))
        .rotationKey("Hips", 0.0f, eulerDegrees(0, 60, 0));
    auto controller = std::make_shared<AnimatorController>();
    controller->addInt("AttackType", 4);
    controller->addState("Idle", clip);
    // Must exist before the animator is added, because the missing bone is reported while it is
    // being set up.
    LogCapture log;
    Animator* animator = addAnimator(controller);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on 'Rig': no bone at 'Hips/Missing'"));

    // The parameter exists but is an int, so the bool setter treats it as not found and leaves its
    // value of 4 alone.
    animator->setBool("AttackType", true);
    animator->setFloat("Nope", 1.0f);
    EXPECT_FALSE(animator->play("Nowhere"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on 'Rig': no bool parameter 'AttackType'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on 'Rig': no float parameter 'Nope'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on 'Rig': no state 'Nowhere' to play"));
    EXPECT_EQ(animator->getInteger("AttackType"), 4);
    // A speed that is not a number is refused, and the previous speed of 1 stays.
    animator->setSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(animator->speed(), 1.0f);
    engine.runFrames(1, kFrame);
    EXPECT_NEAR(turnOf(hips), 60.0f, 1e-3f) << "the bones that were found still animate";
}

// Two frames before and two after the pause add up to 0.5 s, or 45 degrees. Had time run on while
// disabled, the total would be 1.0 s and the loop would have wrapped back to 0 degrees.
TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", turnClip("idle", 0, 90));
    Animator* animator = addAnimator(controller);
    engine.runFrames(2, kFrame);
    animator->setEnabled(false);
    engine.runFrames(4, kFrame);
    EXPECT_NEAR(turnOf(hips), 22.5f, 1e-3f);
    animator->setEnabled(true);
    engine.runFrames(2, kFrame);
    EXPECT_NEAR(turnOf(hips), 45.0f, 1e-3f) << "it resumes where it stopped";
}

} // namespace
