/*
 * Plays tween sequences on one object in fixed 0.02 s frames and compares positions, callback
 * order, handle state and log lines with values worked out by hand. The fixture owns the engine
 * and the object; path() chains one-second moves, and run() is what makes time pass. Nothing plays
 * until the first frame after a sequence is built, so loops, eases and callbacks can still be
 * chained onto it before run(). Later checks in a test build on the time already run, so changing
 * one run() shifts those after it.
 */
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Fifty frames make one second, so the whole and half seconds used below fall on frame boundaries.
constexpr float kFrame = 0.02f;

// Compares the distance between the two points, so one tolerance of 0.001 covers the three axes
// together.
void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

class SequenceTest : public ::testing::Test {
protected:
    // Has to stay first: members are built in this order, and the create call below is passed no
    // engine, so one must already exist.
    Engine engine;
    GameObject* platform = GameObject::create("platform");
    Transform& transform = platform->transform();
    const Vec3 start{1.0f, 0.0f, 0.0f};

    SequenceTest() { transform.setPosition(start); }
    // Rounds because a float division such as 0.5 / 0.02 may land just under 25, and a plain cast
    // would then drop a frame.
    void run(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }

    // A path of waypoints given as offsets from the start, one second and a linear ease each.
    SequenceHandle path(const std::vector<Vec3>& offsets) {
        SequenceHandle sequence = Tweens::sequence();
        for (const Vec3& offset : offsets) {
            sequence.append(Tweens::moveTo(transform, start + offset, 1.0f).setEase(Ease::Linear));
        }
        return sequence;
    }
};

struct LoopCase {
    int loops;
    bool activeAfterTwoRuns;
};

TEST_F(SequenceTest, LoopingPathVisitsItsWaypointsInOrderAndRestartsEachRun) {
    const Vec3 a(0, 0, 4);
    const Vec3 b(4, 0, 4);
    for (const LoopCase c : {LoopCase{2, false}, LoopCase{-1, true}}) {
        SCOPED_TRACE(c.loops);
        transform.setPosition(start);
        int completions = 0;
        SequenceHandle sequence =
            path({a, b}).setLoops(c.loops, LoopType::Restart).onComplete([&] { ++completions; });
        run(1.0f);
        expectNear(transform.position(), start + a);
        run(1.0f);
        expectNear(transform.position(), start + b);
        run(0.5f);
        expectNear(transform.position(), start + a * 0.5f); // back at the start, second run
        // Reaches 4 s, the end of the second run, where both cases are expected at b whether or
        // not another run follows.
        run(1.5f);
        expectNear(transform.position(), start + b);
        run(0.5f);
        EXPECT_EQ(sequence.isActive(), c.activeAfterTwoRuns);
        EXPECT_EQ(completions, c.activeAfterTwoRuns ? 0 : 1);
        // At 4.5 s the endless path is halfway to a in its third run, while the finished one rests
        // at b.
        expectNear(transform.position(), c.activeAfterTwoRuns ? start + a * 0.5f : start + b);
        // The callback refers to completions, a local of this loop pass, so the endless sequence
        // is ended before that variable goes away.
        sequence.kill();
    }
}

TEST_F(SequenceTest, ThereAndBackPathRepeatsFromItsStart) {
    path({Vec3(0, 0, 5), Vec3(0)}).setLoops(-1);
    for (int run = 0; run < 3; ++run) {
        // The loop counter hides the fixture's run(), so the method has to be reached through
        // this.
        this->run(1.0f);
        expectNear(transform.position(), start + Vec3(0, 0, 5));
        this->run(1.0f);
        expectNear(transform.position(), start);
    }
}

struct EaseCase {
    Ease ease;
    float zAtOne;
    float zAtOneAndAHalf;
};

TEST_F(SequenceTest, SequenceEaseShapesTheWholeTimeline) {
    // Two linear segments to z = 4 and z = 8. InQuad on the whole: at 1 s the timeline is at 0.5 s,
    // at 1.5 s at 1.125 s; with no ease chosen the timeline stays linear.
    for (const EaseCase c : {EaseCase{Ease::Unset, 4.0f, 6.0f}, EaseCase{Ease::InQuad, 2.0f, 4.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        transform.setPosition(start);
        // InQuad squares progress: 1.5 s of 2 s is 0.75, squared 0.5625, which is 1.125 s into the
        // path and so z = 4.5.
        path({Vec3(0, 0, 4), Vec3(0, 0, 8)}).setEase(c.ease);
        run(1.0f);
        EXPECT_NEAR(transform.position().z, c.zAtOne, 1e-3f);
        run(0.5f);
        EXPECT_NEAR(transform.position().z, c.zAtOneAndAHalf, 1e-3f);
        run(0.5f);
        // Either ease ends at the full timeline, so both cases share this value and a much smaller
        // tolerance.
        EXPECT_NEAR(transform.position().z, 8.0f, 1e-6f);
    }
}

TEST_F(SequenceTest, CallbacksIntervalsAndJoinedTweensKeepTheirPlaceOnTheTimeline) {
    std::vector<std::string> events;
    float joined = 0.0f;
    // The start callback sits at 0 s, the move and the joined value both fill 0 to 0.5 s, and the
    // pause lasts to 1 s, where the next callback sits. The insertion names its own time, 0.75 s,
    // and so runs before that callback although it is added after it.
    Tweens::sequence()
        .appendCallback([&] { events.push_back("start"); })
        .append(Tweens::localMoveTo(transform, Vec3(0, 2, 0), 0.5f).onComplete([&] {
            events.push_back("moved");
        }))
        .join(Tweens::valueTo(0.0f, 1.0f, 0.5f, [&](float v) { joined = v; }))
        .appendInterval(0.5f)
        .appendCallback([&] { events.push_back("after pause"); })
        .insertCallback(0.75f, [&] { events.push_back("inserted"); })
        .onComplete([&] { events.push_back("done"); });
    run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "moved"}));
    EXPECT_EQ(joined, 1.0f);
    run(0.5f);
    // At 1 s the last callback and the end of the sequence fall due together; the callback comes
    // first.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "moved", "inserted", "after pause", "done"}));
}

TEST_F(SequenceTest, ChildStartValuesAreCapturedWhenTheTimelineReachesThem) {
    // If the relative move read its start when built, at (1, 0, 0), it would end at (1, 0, 2).
    // Read at 1 s it starts from (0, 0, 2).
    Tweens::sequence()
        .append(Tweens::localMoveTo(transform, Vec3(0, 0, 2), 1.0f).setEase(Ease::Linear))
        .append(Tweens::localMoveTo(transform, Vec3(0, 0, 2), 1.0f).setRelative().setEase(Ease::Linear));
    run(2.0f);
    expectNear(transform.localPosition(), Vec3(0, 0, 4)); // the second move starts where the first ended
}

TEST_F(SequenceTest, SequenceDiesWithAChildsTarget) {
    bool completed = false;
    SequenceHandle sequence =
        path({Vec3(0, 0, 5), Vec3(0)}).setLoops(-1).onComplete([&] { completed = true; });
    run(0.5f);
    GameObject::destroy(platform);
    run(3.0f);
    EXPECT_FALSE(sequence.isActive());
    EXPECT_FALSE(completed);
    // Asks the system as well as the handle, so that nothing is left running behind a handle that
    // reads as inactive.
    EXPECT_EQ(engine.system<TweenSystem>().activeCount(), 0);
}

TEST_F(SequenceTest, RefusesTweensItCannotPlay) {
    LogCapture log;
    TweenHandle started = Tweens::localMoveTo(transform, Vec3(1, 0, 0), 1.0f);
    // A few frames make this tween count as started, which is the reason the append below is
    // refused.
    run(0.1f);
    SequenceHandle sequence =
        Tweens::sequence().append(Tweens::valueTo(0.0f, 1.0f, 1.0f, [](float) {})).append(started);
    EXPECT_TRUE(log.contains(
        LogLevel::Error, "A sequence can only take a tween that has not started and is in no other sequence; "
                         "ignored"));
    sequence.append(sequence.asTween());
    EXPECT_TRUE(log.contains(LogLevel::Error, "A sequence cannot contain itself; ignored"));
    // Now the sequence itself starts, with its one accepted child, so the next append meets a
    // different refusal from the two above.
    run(0.1f);
    sequence.appendInterval(1.0f);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "A sequence cannot change once it has started playing; ignored"));
    EXPECT_TRUE(started.isActive()) << "a refused tween plays on by itself";
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwardsToItsStart) {
    path({Vec3(0, 0, 4), Vec3(4, 0, 4)}).setLoops(2, LoopType::Yoyo);
    // Forward takes 2 s, then the timeline runs back: 2.5 s is the timeline at 1.5 s, halfway
    // between the two waypoints, and 3.5 s is the timeline at 0.5 s.
    run(2.5f);
    expectNear(transform.position(), start + Vec3(2, 0, 4));
    run(1.0f);
    expectNear(transform.position(), start + Vec3(0, 0, 2));
    run(0.5f);
    expectNear(transform.position(), start);
}

} // namespace
