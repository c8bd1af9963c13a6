/*
 * Checks that coroutines, calls by name and the engine's clocks follow simulated frame time. The
 * fixture owns an engine and a string log shared by the Sequencers it makes; tests start
 * sequences, advance frames and compare the log's order and contents. The clock tests create their
 * own engine and read its counters directly.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Sequencer : public Component {
    KA_COMPONENT(Sequencer)
public:
    std::vector<std::string>* log = nullptr;

    Coroutine waitThenMark(float seconds, std::string mark) {
        co_await WaitForSeconds{seconds};
        // Rounds to whole hundredths of a second: adding 0.5 before the cast makes an accumulated
        // 0.1999 s print as 20, not 19.
        log->push_back(mark + "@" + std::to_string(static_cast<int>(Time::time() * 100.0f + 0.5f)));
    }
    Coroutine realtimeMark(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log->push_back("real");
    }
    Coroutine outer() {
        log->push_back("outer-start");
        co_await waitThenMark(0.1f, "inner");
        log->push_back("outer-end");
    }
    Coroutine immediate() {
        log->push_back("immediate");
        // With no wait in the body, this co_return is what makes the function a coroutine.
        co_return;
    }
    bool invokeByName(std::string_view method) override {
        if (method == "Ping") {
            log->push_back("ping");
            return true;
        }
        return false;
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> log;
    Sequencer* make() {
        auto* sequencer = GameObject::create("s")->addComponent<Sequencer>();
        // Must be set before a sequence starts, because the bodies use the pointer without a null
        // check.
        sequencer->log = &log;
        return sequencer;
    }
};

TEST_F(CoroutineTest, WaitsInGameTimeAndRunsSeveralPerComponent) {
    Sequencer* s = make();
    s->startCoroutine(s->waitThenMark(0.5f, "b"));
    s->startCoroutine(s->waitThenMark(0.2f, "a"));
    // Covers 0.8 s, past both waits; b starts first, but a has the shorter wait and must log
    // first.
    engine.runFrames(40, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@20", "b@50"}));
}

TEST_F(CoroutineTest, TimeScaleSlowsGameWaitsButNotRealWaits) {
    Sequencer* s = make();
    Time::setTimeScale(0.25f);
    s->startCoroutine(s->waitThenMark(0.25f, "game"));
    s->startCoroutine(s->realtimeMark(0.5f));
    engine.runFrames(30, 0.02f); // 0.6 s real, 0.15 s game
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    engine.runFrames(25, 0.02f); // 1.1 s real, 0.275 s game
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].rfind("game@", 0), 0u);
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndFirst) {
    Sequencer* s = make();
    s->startCoroutine(s->outer());
    // No frame has run yet: starting a sequence runs its body up to the first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start"}));
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner@10", "outer-end"}));
}

TEST_F(CoroutineTest, StopsWithItsComponentOrObject) {
    Sequencer* s = make();
    CoroutineHandle handle = s->startCoroutine(s->waitThenMark(0.1f, "stopped"));
    EXPECT_TRUE(s->isRunning(handle));
    s->stopCoroutine(handle);
    s->startCoroutine(s->waitThenMark(0.1f, "deactivated"));
    s->gameObject().setActive(false);
    Sequencer* other = make();
    other->startCoroutine(other->waitThenMark(0.1f, "destroyed"));
    GameObject::destroy(&other->gameObject());
    // Runs 0.4 s, well past the 0.1 s waits, so a surviving sequence would have logged.
    engine.runFrames(20, 0.02f);
    EXPECT_TRUE(log.empty());
}

TEST_F(CoroutineTest, SequenceThatNeverWaitsEndsAtOnce) {
    Sequencer* s = make();
    CoroutineHandle handle = s->startCoroutine(s->immediate());
    EXPECT_FALSE(handle);
    EXPECT_EQ(log, (std::vector<std::string>{"immediate"}));
}

TEST_F(CoroutineTest, DelayedCallsByName) {
    Sequencer* s = make();
    s->invoke("Ping", 0.1f);
    s->invoke("Ping", 0.3f);
    EXPECT_TRUE(s->isInvoking("Ping"));
    // After 0.2 s the call due at 0.1 s has fired, while the one due at 0.3 s is still pending for
    // cancelInvoke.
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"ping"}));
    s->cancelInvoke("Ping");
    engine.runFrames(20, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"ping"}));
}

TEST(ClockTest, FixedStepsFollowScaledGameTime) {
    Engine engine;
    engine.runFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(engine.clocks().fixedStepCount, 50);
    Time::setTimeScale(0.25f);
    engine.runFrames(60, 1.0f / 60.0f);
    // The slowed second adds 0.25 s of game time, 12.5 steps at 50 per second; only 12 are
    // complete, so 50 + 12 = 62.
    EXPECT_EQ(engine.clocks().fixedStepCount, 62) << "a quarter of the steps while slowed";
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
    engine.tick(5.0f);
    // The clamp comes before the scale: 5 s becomes 0.333 s, then 0.08325 s.
    EXPECT_NEAR(engine.clocks().deltaTime, 0.333f * 0.25f, 1e-5f) << "a long frame is clamped";
}

TEST(ClockTest, VirtualWallClockAdvancesWithFrames) {
    Engine engine;
    const auto start = Time::now();
    engine.runFrames(65 * 50, 0.02f);
    EXPECT_NEAR(std::chrono::duration<double>(Time::now() - start).count(), 65.0, 1e-3);
}

} // namespace
