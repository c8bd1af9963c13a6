#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Counter : EngineSystem {
    int order() const override { return 0; }
    void fixedStep(float) override { ++steps; }
    int steps = 0;
};

struct Early : EngineSystem {
    int order() const override { return -100; }
};

// Makes a system that sorts before the counter while the systems are being walked, as a game hook
// does when it first uses the tween system inside a physics step.
struct Maker : EngineSystem {
    int order() const override { return 5; }
    void fixedStep(float) override { Engine::current().system<Early>(); }
};

TEST(EngineSystemTest, ASystemMadeDuringAPassRunsNothingTwice) {
    Engine engine;
    Counter& counter = engine.system<Counter>();
    engine.system<Maker>();
    engine.runFrames(3, 0.02f);
    EXPECT_EQ(counter.steps, 3);
    EXPECT_NE(engine.findSystem<Early>(), nullptr);
}

} // namespace
