/*
 * Runs single tweens through whole engine frames and checks when they read their start value, what
 * they write, which clock they follow and how often they call back. A test builds a tween, chains
 * its settings before the first frame, advances with run() and then reads the transform or a
 * variable filled by a callback. Handles are kept where a tween is stopped, paused or questioned
 * later, including after it has ended. Callbacks write to locals of the test, and times add up
 * from one run() to the next.
 */
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/EulerAngles.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

// Starts a tween in Start, that is in the middle of a frame whose clock has already advanced.
class StartsATween : public Component {
    KA_COMPONENT(StartsATween)
public:
    // Stays at -1 if the tween never completes, which cannot be mistaken for a clock time.
    double completedAt = -1.0;
    void Start() override {
        Tweens::valueTo(0.0f, 1.0f, 0.1f, [](float) {}).onComplete([this] {
            completedAt = Time::timeAsDouble();
        });
    }
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* object = GameObject::create("target");
    Transform& transform = object->transform();

    // Reads from 0 to 360, so a heading of -90 comes back as 270.
    float yaw() const { return eulerAnglesOf(transform.rotation()).y; }
    // Whole frames only, so that a tween's progress is known exactly when it is checked.
    void run(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
};

TEST_F(TweenTest, RotationWithDelayCapturesItsStartAfterTheDelayAndCompletesOnceAtTheEnd) {
    transform.setRotation(eulerDegrees(0, 30, 0));
    int completions = 0;
    // The delay ends at 0.5 s and the turn at 1.5 s, which the run() calls below approach in
    // steps.
    Tweens::rotateTo(transform, Vec3(0, -360, 0), 1.0f)
        .setDelay(0.5f)
        .setEase(Ease::InOutSine)
        .onComplete([&] { ++completions; });

    run(0.24f);
    EXPECT_NEAR(yaw(), 30.0f, 1e-3f) << "nothing moves during the delay";
    transform.setRotation(eulerDegrees(0, 90, 0)); // the turn starts from the pose after the delay

    run(0.76f); // half way through the turn: InOutSine is at one half
    // From 90 to -360 is a turn of -450 degrees, and half of it leads to 90 - 225 = -135. The
    // short way to the same pose would stand at 45 by now. Comparing rotations avoids asking
    // whether -135 reads as 225.
    EXPECT_LT(angleBetween(transform.rotation(), eulerDegrees(0, 90 + (-360 - 90) * 0.5f, 0)), 0.1f)
        << "the Euler angles are interpolated directly: 450 degrees, not the short way";

    // Stops at 1.48 s, one frame before the end, so the next two frames must bring exactly one
    // completion.
    run(0.48f);
    EXPECT_EQ(completions, 0);
    run(0.04f);
    EXPECT_EQ(completions, 1);
    // A target of -360 is a whole turn, the same pose as no rotation.
    EXPECT_LT(angleBetween(transform.rotation(), identityQuat()), 0.01f);
    run(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, QuaternionRotationTakesTheShorterArc) {
    transform.setRotation(eulerDegrees(0, 350, 0));
    // A quaternion target carries only a pose, so the turn from 350 to 10 covers 20 degrees
    // through 0; going through the angles would pass 180 instead.
    Tweens::rotateTo(transform, eulerDegrees(0, 10, 0), 1.0f).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_LT(angleBetween(transform.rotation(), identityQuat()), 0.1f);
}

struct IntCase {
    int from;
    int to;
};

TEST_F(TweenTest, IntValueTweenReportsWholeNumbersFromStartToEndAndCompletes) {
    // Counts up, down and nowhere; equal ends must still report a value and complete.
    for (const IntCase c : {IntCase{0, 7}, IntCase{12345, 0}, IntCase{30, 30}}) {
        SCOPED_TRACE(c.from);
        std::vector<int> seen;
        int completions = 0;
        Tweens::valueTo(c.from, c.to, 0.5f, [&](int value) { seen.push_back(value); }).onComplete([&] {
            ++completions;
        });
        run(0.6f);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(completions, 1);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_GE(seen[i], std::min(c.from, c.to));
            EXPECT_LE(seen[i], std::max(c.from, c.to));
            if (i > 0) {
                // Counting up may repeat a number, as 0 to 7 does over 25 frames. Counting down
                // must drop at each report, since two equal values would make the left side true;
                // the wide range from 12345 is expected to leave no repeats.
                EXPECT_EQ(seen[i] >= seen[i - 1], c.to >= c.from) << "counts one way only";
            }
        }
    }
}

struct RoundingCase {
    int from;
    int to;
    std::vector<int> atQuarters;
};

TEST_F(TweenTest, IntValueTweenRoundsHalvesToEven) {
    // Rounding halves up would turn 2.5 into 3, and rounding them away from zero would turn -2.5
    // into -3. The 1.5 in the last row becomes 2, so halves are not simply cut off either.
    const RoundingCase cases[] = {
        {1, 4, {2, 2, 3, 4}},      // 1.75, 2.5, 3.25, 4
        {0, -5, {-1, -2, -4, -5}}, // -1.25, -2.5, -3.75, -5
        {0, 3, {1, 2, 2, 3}},      // 0.75, 1.5, 2.25, 3
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(c.to);
        std::vector<int> seen;
        Tweens::valueTo(c.from, c.to, 1.0f, [&](int value) { seen.push_back(value); }).setEase(Ease::Linear);
        // Quarter seconds are exact in binary, so the progress is exactly 0.25, 0.5, 0.75 and 1,
        // and the halves are true halves. A frame length of 0.02 could miss them by a rounding
        // error.
        engine.runFrames(4, 0.25f);
        EXPECT_EQ(seen, c.atQuarters);
    }
}

TEST_F(TweenTest, ScaleTweenEndsExactlyAtItsTargetAndThenCallsBack) {
    Vec3 scaleAtCompletion(-1.0f);
    TweenHandle handle = Tweens::scaleTo(transform, Vec3(0.0f), 0.5f).setEase(Ease::InBack).onComplete([&] {
        // Read inside the callback to show that the final scale is written before completion is
        // reported.
        scaleAtCompletion = transform.localScale();
    });
    run(0.3f);
    EXPECT_TRUE(handle.isActive());
    EXPECT_EQ(scaleAtCompletion, Vec3(-1.0f));
    run(0.3f);
    EXPECT_EQ(scaleAtCompletion, Vec3(0.0f));
    EXPECT_FALSE(handle.isActive());
}

TEST_F(TweenTest, TweenOnADestroyedTargetDiesWithoutCallingBack) {
    bool completed = false;
    int updates = 0;
    TweenHandle handle =
        Tweens::moveTo(transform, Vec3(0, 0, 10), 1.0f).onUpdate([&] { ++updates; }).onComplete([&] {
            completed = true;
        });
    run(0.2f);
    GameObject::destroy(object);
    // The destruction gets two frames to take effect before the updates are counted.
    engine.runFrames(2, kFrame);
    const int updatesAtDeath = updates;
    // Longer than the 0.8 s the tween had left, so a survivor would have completed by now.
    run(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_FALSE(handle.isActive());
    handle.setDelay(1.0f).kill(true); // a handle to a dead tween does nothing
    EXPECT_EQ(engine.system<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, TimeScaleSlowsGameTimeTweensButNotRealTimeOnes) {
    float game = 0.0f;
    float real = 0.0f;
    Tweens::valueTo(0.0f, 1.0f, 1.0f, [&](float value) { game = value; }).setEase(Ease::Linear);
    TweenHandle menu = Tweens::valueTo(0.0f, 1.0f, 1.0f, [&](float value) { real = value; })
                           .setEase(Ease::Linear)
                           .setIgnoreTimeScale();
    // Both tweens are still at zero here, so they run on their different clocks from the first
    // frame.
    Time::setTimeScale(0.25f);
    engine.runFrames(50, kFrame); // one second of real time
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(menu.isActive());
    // One real second at a quarter speed is 0.25 s of game time, and a linear one-second tween
    // from 0 to 1 shows just that.
    EXPECT_NEAR(game, 0.25f, 1e-3f);
    Time::setTimeScale(0.0f);
    engine.runFrames(50, kFrame);
    EXPECT_NEAR(game, 0.25f, 1e-3f) << "a stopped clock stops the tween";
}

TEST_F(TweenTest, FixedStepTweensMoveOnlyInPhysicsStepsByTheFixedStep) {
    // Frames of 1/60 s against steps of 0.02 s: a frame tween follows the frame clock, a fixed-step
    // one the physics clock, and neither moves when the other's clock stands still.
    Transform& platform = GameObject::create("platform")->transform();
    Tweens::moveTo(platform, Vec3(1, 0, 0), 1.0f).setEase(Ease::Linear).setFixedUpdate();
    Tweens::moveTo(transform, Vec3(1, 0, 0), 1.0f).setEase(Ease::Linear);
    // Each tween moves one unit in one second at an even pace, so x equals the seconds passed on
    // its own clock and can be compared with that clock directly.
    const double fixedStart = engine.clocks().fixedTime;
    const double frameStart = engine.clocks().time;
    int framesWithoutStep = 0;
    // Thirty frames are half a second, short of the end of either tween, after which x would no
    // longer follow the clock.
    for (int frame = 0; frame < 30; ++frame) {
        const std::int64_t steps = engine.clocks().fixedStepCount;
        engine.tick(1.0f / 60.0f);
        // Steps come 50 times a second and frames 60 times, so about one frame in six has no step.
        // Those frames show the fixed-step tween standing still while the other moves on.
        framesWithoutStep += engine.clocks().fixedStepCount == steps ? 1 : 0;
        EXPECT_NEAR(platform.position().x, engine.clocks().fixedTime - fixedStart, 1e-4);
        EXPECT_NEAR(transform.position().x, engine.clocks().time - frameStart, 1e-4);
    }
    EXPECT_GT(framesWithoutStep, 0);
}

TEST_F(TweenTest, KillStopsWithoutCompletionAndCompleteJumpsToTheEndOnce) {
    int completions = 0;
    TweenHandle killed =
        Tweens::localMoveTo(transform, Vec3(10, 0, 0), 1.0f).onComplete([&] { ++completions; });
    run(0.5f);
    const Vec3 stopped = transform.localPosition();
    killed.kill();
    run(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(transform.localPosition(), stopped);

    TweenHandle finished =
        Tweens::localMoveTo(transform, Vec3(0, 5, 0), 1.0f).setDelay(2.0f).onComplete([&] { ++completions; });
    // The tween is still in its two-second delay and no frame has run, so this has to skip both
    // the wait and the motion at once.
    finished.complete();
    // Meets a tween that has already ended, so the count stays at 1.
    finished.complete();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transform.localPosition(), Vec3(0, 5, 0));
    EXPECT_FALSE(finished.isActive());
}

TEST_F(TweenTest, KillingATargetsTweensCanCompleteThem) {
    Tweens::localMoveTo(transform, Vec3(1, 0, 0), 1.0f);
    Tweens::scaleTo(transform, Vec3(2.0f), 1.0f);
    // Has no target, so killing by transform passes it over: two are completed and this one stays
    // active.
    Tweens::valueTo(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_EQ(Tweens::kill(transform, true), 2);
    EXPECT_EQ(transform.localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(transform.localScale(), Vec3(2.0f));
    EXPECT_EQ(engine.system<TweenSystem>().activeCount(), 1);
}

struct LoopCase {
    LoopType type;
    int loops;
    float end;
};

TEST_F(TweenTest, LoopTypesEndWhereTheyShould) {
    // An even number of Yoyo runs ends at the start value and an odd number at the far one.
    // Incremental carries on from the end of each run, 0 to 1, 1 to 2, 2 to 3. The longest case
    // takes 0.6 s, inside the 0.7 s run below.
    for (const LoopCase c : {LoopCase{LoopType::Restart, 3, 1.0f}, LoopCase{LoopType::Yoyo, 2, 0.0f},
                             LoopCase{LoopType::Yoyo, 3, 1.0f}, LoopCase{LoopType::Incremental, 3, 3.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float value = -1.0f;
        int completions = 0;
        Tweens::valueTo(0.0f, 1.0f, 0.2f, [&](float v) { value = v; })
            .setLoops(c.loops, c.type)
            .onComplete([&] { ++completions; });
        run(0.7f);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ComeFromModeJumpsToTheOffsetAtOnceAndMovesBack) {
    transform.setPosition(Vec3(0, 100, 0));
    // The relative offset makes the far end 100 + 50 = 150. The jump there happens in this call,
    // before any frame and in spite of the delay, and the tween then moves back to 100.
    Tweens::moveTo(transform, Vec3(0, 50, 0), 0.3f).setDelay(0.2f).setRelative().from();
    EXPECT_EQ(transform.position(), Vec3(0, 150, 0));
    run(0.1f);
    EXPECT_EQ(transform.position(), Vec3(0, 150, 0));
    // Brings the total to 0.55 s, past the 0.2 s delay and the 0.3 s move.
    run(0.45f);
    EXPECT_EQ(transform.position(), Vec3(0, 100, 0));
}

TEST_F(TweenTest, EndlessLoopsRunOnAndPausingKeepsTheirPlace) {
    float value = 0.0f;
    TweenHandle endless =
        Tweens::valueTo(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).setEase(Ease::Linear).setLoops(-1);
    // 10.2 s hold twenty whole runs of 0.5 s and 0.2 s of the next, so the value is 0.2 / 0.5 =
    // 0.4.
    run(10.2f);
    EXPECT_TRUE(endless.isActive());
    EXPECT_NEAR(value, 0.4f, 1e-3f);
    endless.pause();
    run(1.0f);
    EXPECT_NEAR(value, 0.4f, 1e-3f);
    endless.play();
    // Another 0.1 s is a fifth of a run, which takes 0.4 to 0.6.
    run(0.1f);
    EXPECT_NEAR(value, 0.6f, 1e-3f) << "a paused tween resumes where it stopped";
}

TEST_F(TweenTest, ATweenMadeMidFrameCountsFromTheMomentItWasMade) {
    auto* starter = GameObject::create("starter")->addComponent<StartsATween>();
    run(0.2f);
    // The clock already reads 0.02 when Start makes the tween, so it ends at 0.12. Counting that
    // first frame as progress would end it one frame early.
    EXPECT_NEAR(starter->completedAt, kFrame + 0.1, 1e-4) << "made during the first frame, at its time";
}

TEST_F(TweenTest, BadSettingsAreReportedAndReplacedBySafeOnes) {
    LogCapture log;
    bool completed = false;
    Tweens::valueTo(0.0f, 1.0f, -1.0f, [](float) {}).setDelay(-2.0f).onComplete([&] { completed = true; });
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Tween duration must be zero or more seconds, got -1; using 0"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Tween delay must be zero or more seconds, got -2; using 0"));
    // With both times replaced by zero, a single frame is enough to finish it.
    engine.tick(kFrame);
    EXPECT_TRUE(completed);

    TweenHandle started = Tweens::localMoveTo(transform, Vec3(1, 0, 0), 1.0f);
    // One frame starts the tween, after which from() comes too late and must be refused.
    engine.tick(kFrame);
    started.from();
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Tween come-from mode must be set before the tween starts; ignored"));
}

} // namespace
