/*
 * Checks rumble requests at both ends: which ones Vibration passes on to the installed device, and
 * how GamepadRumble turns strength and seconds into the numbers SDL takes.
 */
#include "platform/input/Vibration.h"

#include "platform/window/GamepadRumble.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Stands in for a gamepad and keeps each request that gets through, in order.
class RecordingDevice final : public engine::VibrationDevice {
public:
    void rumble(float strength, float seconds) override { calls.push_back({strength, seconds}); }
    std::vector<std::pair<float, float>> calls;
};

TEST(VibrationTest, ReachesTheInstalledDeviceWithSensibleValuesOnly) {
    RecordingDevice device;
    engine::Vibration::setDevice(&device);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    engine::Vibration::rumble(0.5f, 0.2f);
    engine::Vibration::rumble(3.0f, 0.2f);
    // Zero, negative and not-a-number values are dropped before they reach the device, whichever
    // of the two arguments they are in.
    for (const auto& [strength, seconds] :
         {std::pair{0.0f, 1.0f}, {-1.0f, 1.0f}, {nan, 1.0f}, {1.0f, 0.0f}, {1.0f, -2.0f}, {1.0f, nan}}) {
        engine::Vibration::rumble(strength, seconds);
    }
    // The device is a local variable, so it is uninstalled before it goes out of scope. The rumble
    // after that has no device to reach and must do nothing.
    engine::Vibration::setDevice(nullptr);
    engine::Vibration::rumble(1.0f, 1.0f);

    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0], (std::pair{0.5f, 0.2f}));
    EXPECT_EQ(device.calls[1], (std::pair{1.0f, 0.2f})) << "clamped to full strength";
}

TEST(GamepadRumbleTest, ConvertsToSdlsMotorSpeedsAndMilliseconds) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float strength;
        unsigned short speed;
    };
    // Full strength is 65535, and half of it, 32767.5, rounds up to 32768. A strength that is not
    // a number gives 0.
    for (const Case& c : {Case{0.0f, 0}, {1.0f, 65535}, {0.5f, 32768}, {2.0f, 65535}, {-1.0f, 0}, {nan, 0}}) {
        EXPECT_EQ(engine::GamepadRumble::motorSpeed(c.strength), c.speed) << c.strength;
    }
    EXPECT_EQ(engine::GamepadRumble::milliseconds(0.12f), 120u);
    EXPECT_EQ(engine::GamepadRumble::milliseconds(0.0001f), 1u) << "never 0, which SDL takes as stop";
    // Long times are capped at 60000 milliseconds, one minute.
    EXPECT_EQ(engine::GamepadRumble::milliseconds(1e9f), 60000u);
    EXPECT_EQ(engine::GamepadRumble::milliseconds(nan), 1u);
}

} // namespace
