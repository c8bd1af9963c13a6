#pragma once

#include "platform/input/Vibration.h"

namespace engine {

// The desktop's vibration: SDL's game-controller rumble on every connected gamepad that has rumble
// motors, both motors at the same strength. With no such gamepad a rumble does nothing, and says
// nothing: most players have none. Needs SDL's game-controller subsystem, which the Window starts.
class GamepadRumble final : public VibrationDevice {
public:
    // Rumbles every open gamepad with motors at `strength` for `seconds` (whole milliseconds, at
    // least one).
    void rumble(float strength, float seconds) override;

    // The motor speed SDL takes for `strength` (0 to 1): 0 to 65535.
    static unsigned short motorSpeed(float strength);
    // The length SDL takes for `seconds`: whole milliseconds, at least 1, at most a minute.
    static unsigned int milliseconds(float seconds);
};

} // namespace engine
