#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Input;

// The on-screen floating joystick: a finger (or the mouse) going down on the left part of the
// screen places the joystick's base there, and dragging away from the base gives the direction,
// full at one radius. Releasing hides it and the direction returns to zero. While no pointer drives
// it, the arrow keys or WASD, else the gamepad's left stick, give the direction.
//
// It reads Input::current(). The direction is brought up to date once per frame, by whichever comes
// first: the joystick's own Update or the first read of the direction, so a reader gets this
// frame's direction whatever the order of the components. While the joystick is disabled or on an
// inactive object it reports zero (unless an override is set), and a press that was already down
// when it became active never drives it.
class Joystick final : public Component {
    KA_COMPONENT(Joystick)
public:
    // Pointers that go down left of this fraction of the window's width start the joystick.
    float activeAreaFraction = 0.5f;
    // Full deflection, as a fraction of the window's shorter side, so the feel is the same on every
    // screen.
    float radius = 0.15f;
    // Drags shorter than this fraction of the radius give no direction (a resting thumb wobbles).
    float deadZone = 0.1f;
    // Gamepad stick deflections shorter than this give no direction (worn sticks drift).
    float stickDeadZone = 0.2f;
    // True when a window point lies on a user-interface control; a press that starts there belongs
    // to the control, not to the joystick. Unset: nothing counts as a control.
    std::function<bool(Vec2)> isOverUi;

    // The wanted direction: x right, y up, at most 1 long.
    Vec2 Direction();
    // Direction().x.
    float Horizontal();
    // Direction().y.
    float Vertical();

    // Makes Direction() return `direction` (shortened to length 1 if longer) until clearOverride();
    // for tests and the autopilot. A direction that is not a number is refused with an error.
    void setDirection(Vec2 direction);
    // Gives the direction back to the player's input.
    void clearOverride();
    // True while an override set by setDirection is in force.
    bool hasOverride() const { return m_override.has_value(); }

    // True while a pointer drives the joystick, so its base and knob are to be drawn.
    bool isVisible() const { return m_tracking; }
    // Where the pointer went down (window pixels, y down); meaningful while visible.
    Vec2 basePosition() const { return m_base; }
    // The base plus the drag, held within one radius (window pixels, y down).
    Vec2 knobPosition() const { return m_knob; }
    // The radius in window pixels for the current window.
    float radiusPixels() const;

    // Brings the direction up to date with this frame's input.
    void Update() override;
    // Only presses that begin from now on may drive the joystick.
    void OnEnable() override;
    // Lets go of the pointer and zeroes the direction.
    void OnDisable() override;

private:
    void refresh();
    void adoptNewPresses(const Input& input);
    bool mayStartAt(const Input& input, Vec2 point) const;
    Vec2 keyboardOrStick(const Input& input) const;
    void letGo();

    std::optional<Vec2> m_override;
    Vec2 m_direction{0.0f};
    bool m_tracking = false;
    std::uint64_t m_press = 0; // the press driving the joystick while tracking
    Vec2 m_base{0.0f};
    Vec2 m_knob{0.0f};
    // Presses already looked at: each is judged once, when first seen, so a press that began on a
    // control (or while another finger drove the joystick) never takes it over later.
    std::vector<std::uint64_t> m_judged;
    std::int64_t m_refreshedFrame = -1;
};

} // namespace engine
