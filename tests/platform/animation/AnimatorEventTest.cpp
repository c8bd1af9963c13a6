/*
 * Checks when clip events reach the components beside an animator, and in what order. Each test
 * builds a controller, adds recording or reacting components to the rig, runs a fixed number of
 * frames and compares what was called. The table covers a single state under various clip lengths,
 * time scales and frame lengths. The remaining tests cover events during a fade and an event
 * handler that changes the state while events are being delivered.
 */
#include "TwoBoneRig.h"
#include "platform/time/Time.h"

#include <utility>

using namespace engine;
using engine::testing::EventRecorder;
using engine::testing::TwoBoneRig;

namespace {

// One row of the table. The clip time played is frames * frameSeconds * timeScale, and `expected`
// lists the recorded calls in order.
struct EventCase {
    const char* label;
    float clipLength;
    bool loop;
    std::vector<std::pair<float, const char*>> events;
    float frameSeconds;
    float timeScale;
    int frames;
    std::vector<std::string> expected;
};

class AnimatorEvents : public TwoBoneRig, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, FireOncePerCrossingOfTheirTime) {
    const EventCase& c = GetParam();
    auto clip = std::make_shared<AnimationClip>("clip", c.clipLength, c.loop);
    clip->rotationKey("Hips", 0.0f, identityQuat());
    for (const auto& [time, method] : c.events) {
        clip->addEvent(time, method);
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("State", clip);
    auto* recorder = rig->addComponent<EventRecorder>();
    addAnimator(controller);
    Time::setTimeScale(c.timeScale);
    engine.runFrames(c.frames, c.frameSeconds);
    // Comparing whole vectors catches a wrong order as well as a missing or repeated call.
    EXPECT_EQ(recorder->calls, c.expected);
}

// Two loops of a 1 s clip: 16 * 0.125 s at normal speed and 64 * 0.125 s at quarter speed both
// play 2 s.
const std::vector<std::string> kTwoSwings{"OnStartAttack", "OnStopAttack", "OnStartAttack", "OnStopAttack"};

// Expected counts follow from the time played. Four frames of 0.3 s reach 1.2 s, passing 0.1 and
// 1.1, so "Mark" fires twice. One 0.3 s frame over a 0.1 s loop passes 0.05, 0.15 and 0.25, so it
// fires three times. Nine frames of 0.125 s reach 1.125 s, which includes the start at 0 and the
// wrap at 1.0.
INSTANTIATE_TEST_SUITE_P(
    Clips, AnimatorEvents,
    ::testing::Values(
        EventCase{"each loop",
                  1.0f,
                  true,
                  {{0.25f, "OnStartAttack"}, {0.75f, "OnStopAttack"}},
                  0.125f,
                  1.0f,
                  16,
                  kTwoSwings},
        EventCase{"quarter time scale",
                  1.0f,
                  true,
                  {{0.25f, "OnStartAttack"}, {0.75f, "OnStopAttack"}},
                  0.125f,
                  0.25f,
                  64,
                  kTwoSwings},
        EventCase{"paused time", 1.0f, true, {{0.25f, "OnStartAttack"}}, 0.125f, 0.0f, 20, {}},
        EventCase{"wrap within one frame", 1.0f, true, {{0.1f, "Mark"}}, 0.3f, 1.0f, 4, {"Mark", "Mark"}},
        EventCase{"frame spanning several loops",
                  0.1f,
                  true,
                  {{0.05f, "Mark"}},
                  0.3f,
                  1.0f,
                  1,
                  {"Mark", "Mark", "Mark"}},
        EventCase{"event at the start fires on entry",
                  1.0f,
                  true,
                  {{0.0f, "Mark"}},
                  0.125f,
                  1.0f,
                  9,
                  {"Mark", "Mark"}},
        EventCase{
            "clip that does not loop fires once", 0.5f, false, {{0.5f, "Mark"}}, 0.125f, 1.0f, 24, {"Mark"}},
        EventCase{"unknown methods are ignored",
                  1.0f,
                  true,
                  {{0.5f, "OnNobodyKnows"}, {0.5f, "Mark"}},
                  0.125f,
                  1.0f,
                  5,
                  {"Mark"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) {
        std::string name = info.param.label;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in these names, so "each
            // loop" becomes "each_loop". The cast is needed because std::isalnum is undefined for
            // negative char values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

class AnimatorEventTest : public TwoBoneRig {};

// The fade begins at 0.75 s and lasts 0.5 s, so the stop event at 0.875 s falls inside it while
// Swing is fading out. Twelve frames play 1.5 s, enough to finish the fade.
TEST_F(AnimatorEventTest, EventsReachEveryComponentAndBothStatesOfAFade) {
    auto swing = std::make_shared<AnimationClip>("swing", 1.0f, false);
    swing->rotationKey("Hips", 0.0f, identityQuat())
        .addEvent(0.25f, "OnStartAttack")
        .addEvent(0.875f, "OnStopAttack");
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Swing", swing);
    controller->addState("Idle", nullptr);
    // The fade out starts before the swing's stop event; the weapon must still be switched off.
    controller->addTransition("Swing", "Idle").exitTime(0.75f).duration(0.5f);
    auto* first = rig->addComponent<EventRecorder>();
    Animator* animator = addAnimator(controller);
    // One recorder is added before the animator and one after, so delivery may not depend on
    // component order or end at the first component that returns true.
    auto* second = rig->addComponent<EventRecorder>();
    engine.runFrames(12, 0.125f);
    EXPECT_EQ(animator->getCurrentStateName(), "Idle");
    const std::vector<std::string> expected{"OnStartAttack", "OnStopAttack"};
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected);
}

// Jumps to another state from inside an event, as game code reacting to a hit might.
class Jumper : public Component {
    KA_COMPONENT(Jumper)
public:
    int jumps = 0;
    bool invokeByName(std::string_view method) override {
        if (method != "Jump") {
            return false;
        }
        ++jumps;
        // This re-enters the animator while it is still delivering the frame's events.
        getComponent<Animator>()->play("Other");
        return true;
    }
};

// The 0.3 s frame crosses the event at 0.05, 0.15 and 0.25 s of play. The first crossing switches
// to "Other", so the remaining two must be dropped and the count stays at 1 instead of 3.
TEST_F(AnimatorEventTest, PlayFromAnEventStopsTheOldClipsEvents) {
    auto clip = std::make_shared<AnimationClip>("short", 0.1f, true);
    clip->addEvent(0.05f, "Jump");
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Looping", clip);
    controller->addState("Other", turnClip("other", 0, 90));
    auto* jumper = rig->addComponent<Jumper>();
    Animator* animator = addAnimator(controller);
    engine.runFrames(1, 0.3f);
    EXPECT_EQ(jumper->jumps, 1) << "the later crossings of this frame belong to a state no longer playing";
    EXPECT_EQ(animator->getCurrentStateName(), "Other");
}

} // namespace
