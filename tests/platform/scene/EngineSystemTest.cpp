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

// Each engine finds its own systems, however often and in whatever order they are asked for,
// and one made after another engine asked for it is found too.
TEST(EngineSystemTest, EveryEngineFindsItsOwnSystemsByType) {
    Counter* first = nullptr;
    {
        Engine engine;
        EXPECT_EQ(engine.findSystem<Early>(), nullptr);
        first = &engine.system<Counter>();
        EXPECT_EQ(&engine.system<Counter>(), first);
        EXPECT_EQ(engine.findSystem<EngineSystem>(), first) << "found by a base type as well";
        Early& early = engine.system<Early>();
        EXPECT_EQ(engine.findSystem<Early>(), &early);
        EXPECT_EQ(engine.findSystem<EngineSystem>(), &early) << "the first in order now";
        EXPECT_EQ(engine.findSystem<Counter>(), first);
    }
    Engine later;
    EXPECT_EQ(later.findSystem<Counter>(), nullptr) << "nothing is kept from the engine before";
    Counter& own = later.system<Counter>();
    EXPECT_EQ(later.findSystem<Counter>(), &own);
    EXPECT_EQ(later.findSystem<Early>(), nullptr);
}

} // namespace
