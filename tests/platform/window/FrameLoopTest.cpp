#include "platform/window/FrameLoop.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(FrameLoopTest, PacingSleepsOffWhatIsLeftOfTheFramesShare) {
    struct Case {
        double busySeconds;
        int maxFramesPerSecond;
        double delay;
    };
    const Case cases[] = {
        {0.003, 120, 1.0 / 120.0 - 0.003}, // a light frame waits out the rest of its share
        {0.0, 60, 1.0 / 60.0},             // an instant frame waits the whole share
        {0.020, 120, 0.0},                 // a frame over its share never waits
        {1.0 / 120.0, 120, 0.0},           // exactly its share
        {0.001, 0, 0.0},                   // no cap
        {0.001, -30, 0.0},                 // a nonsense cap is none
        {-0.5, 100, 0.01},                 // a clock that stepped back waits one share at most
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FrameLoop::pacingDelay(c.busySeconds, c.maxFramesPerSecond), c.delay, 1e-12)
            << c.busySeconds << " s busy at " << c.maxFramesPerSecond << " fps";
    }
}

} // namespace
