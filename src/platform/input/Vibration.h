#pragma once

namespace engine {

// Something that can shake in the player's hands: a gamepad's rumble motors on desktop, the phone's
// vibration motor in a phone build. The platform installs one with Vibration::setDevice.
class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    // Shakes at `strength` (0 to 1) for `seconds`, replacing a shake still under way; a device that
    // cannot shake right now (no gamepad plugged in, none with motors) does nothing.
    virtual void rumble(float strength, float seconds) = 0;
};

// The game's one way to vibrate: the installed device, or nothing when there is none (a machine
// without gamepads, the headless simulator, tests). Main thread only.
class Vibration {
public:
    Vibration() = delete;

    // Makes `device` the one that rumbles; null removes it. The caller keeps it alive while installed.
    static void setDevice(VibrationDevice* device);
    // The installed device; null when there is none.
    static VibrationDevice* device();
    // Shakes the installed device at `strength`, clamped to 0..1, for `seconds`; nothing without a
    // device or for a strength or length of 0 or less.
    static void rumble(float strength, float seconds);
};

} // namespace engine
