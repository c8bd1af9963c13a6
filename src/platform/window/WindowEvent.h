#pragma once

#include "platform/input/InputEvents.h"

#include <variant>

namespace engine {

// The window was asked to close (its close button, the system's quit).
struct QuitEvent {};

// The window gained or lost the keyboard focus; keys held while it was away never report their up.
struct FocusEvent {
    bool focused = false;
};

// The mouse wheel turned (positive y away from the user).
struct MouseWheelEvent {
    float dx = 0.0f;
    float dy = 0.0f;
};

// A gamepad was plugged in or out (its name goes to the log).
struct GamepadDeviceEvent {
    bool connected = false;
};

// Everything the window hands out, as plain (trivially copyable) values: the input layer's events (keys,
// pointers in drawable pixels, the gamepad, the drawable size) and the window's own.
using WindowEvent = std::variant<QuitEvent, FocusEvent, WindowSizeEvent, KeyEvent, PointerEvent,
                                 MouseWheelEvent, GamepadButtonEvent, GamepadAxisEvent, GamepadDeviceEvent>;

} // namespace engine
