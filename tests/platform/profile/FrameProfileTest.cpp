/*
 * Checks how section times and call counts build up during a frame and become readable once
 * endFrame closes it. The first test feeds a local profile fixed durations, while the second reads
 * the current profile after engine ticks and compares its physics calls with the world's own step
 * counter.
 */
#include "platform/profile/FrameProfile.h"

#include "platform/physics/PhysicsTestScene.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace std::chrono_literals;

namespace {

TEST(FrameProfileTest, SumsEachSectionOverAFrameAndKeepsItUntilTheNextFrameCloses) {
    FrameProfile profile;
    profile.add("logic", 3ms);
    profile.add("logic", 2ms);
    profile.add("render", 1ms);
    EXPECT_EQ(profile.lastFrameCalls("logic"), 0) << "nothing is read before the frame closes";

    profile.endFrame();
    EXPECT_DOUBLE_EQ(profile.lastFrameSeconds("logic"), 0.005);
    EXPECT_EQ(profile.lastFrameCalls("logic"), 2);
    EXPECT_DOUBLE_EQ(profile.lastFrameSeconds("render"), 0.001);
    EXPECT_EQ(profile.lastFrameSeconds("audio"), 0.0) << "a section never timed";
    EXPECT_EQ(profile.lastFrameCalls("audio"), 0);

    // Only render is timed in this second frame, so logic has to drop back to zero instead of
    // keeping its 5 ms.
    profile.add("render", 4ms);
    profile.endFrame();
    EXPECT_EQ(profile.lastFrameSeconds("logic"), 0.0) << "a frame starts empty";
    EXPECT_EQ(profile.lastFrameCalls("logic"), 0);
    EXPECT_DOUBLE_EQ(profile.lastFrameSeconds("render"), 0.004);
}

TEST(FrameProfileTest, TimesEveryPhysicsStepOfAFrame) {
    Engine engine;
    physics_test::makeGround();
    physics_test::makeBall(Vec3(0.0f, 2.0f, 0.0f));
    FrameProfile& profile = FrameProfile::current();
    // Closing a frame here keeps earlier timings out of the measured one.
    engine.tick(1.0f / 60.0f);
    profile.endFrame();

    const std::int64_t before = PhysicsWorld::current().stepCount();
    engine.tick(0.07f);
    profile.endFrame();
    const auto steps = static_cast<int>(PhysicsWorld::current().stepCount() - before);
    ASSERT_GE(steps, 3);
    EXPECT_EQ(profile.lastFrameCalls(FrameProfile::kPhysics), steps);
    EXPECT_GT(profile.lastFrameSeconds(FrameProfile::kPhysics), 0.0);
}

} // namespace
