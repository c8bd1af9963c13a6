#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <limits>

namespace engine {

// The keys the game and its tools listen to. The window layer maps its own key codes onto these and
// drops the rest.
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

// Gamepad buttons by position, so that South is the bottom face button on every layout.
// clang-format off
enum class GamepadButton : std::uint8_t {
    South, East, West, North,
    LeftShoulder, RightShoulder, LeftStickPress, RightStickPress,
    Back, Start, Guide,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Count };

// Identifies one finger, or the mouse, for as long as it is down.
using PointerId = std::int64_t;
// The pointer id the window layer gives the mouse; fingers use their touch ids.
inline constexpr PointerId kMousePointerId = std::numeric_limits<PointerId>::min();

// A key went down or up. Auto-repeated downs may be passed on: a down for a held key is no new press.
struct KeyEvent {
    Key key = Key::Count;
    bool down = true;
};

// A finger or the mouse button went down, moved while down, or came up.
struct PointerEvent {
    enum class Phase : std::uint8_t { Down, Move, Up };
    PointerId id = kMousePointerId;
    Phase phase = Phase::Down;
    // Window pixels from the top-left corner, y growing downward.
    Vec2 position{0.0f};
};

// A gamepad axis moved. Values run from -1 to 1 with the window layer's conventions: +x right and,
// for the sticks, +y down (as SDL reports them).
struct GamepadAxisEvent {
    GamepadAxis axis = GamepadAxis::Count;
    float value = 0.0f;
};

struct GamepadButtonEvent {
    GamepadButton button = GamepadButton::Count;
    bool down = true;
};

// The drawable size of the window, in the same pixels as the pointer positions.
struct WindowSizeEvent {
    int width = 0;
    int height = 0;
};

} // namespace engine
