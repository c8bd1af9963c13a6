/*
 * Turns pointers, keys and the gamepad stick into one direction per frame. Update() and the reads
 * both go through refresh(), which lets go of an ended press, adopts a new one and then computes
 * the direction from the drag or, with no pointer driving, from keys or stick. An override answers
 * reads directly, but Update() keeps tracking pointers beneath it.
 */
#include "platform/ui/Joystick.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// `v` shortened to length 1 when longer.
Vec2 clampLength(Vec2 v) {
    const float length = glm::length(v);
    // Only vectors longer than 1 are divided, so zero is never a divisor; (3, 4) becomes (0.6,
    // 0.8).
    return length > 1.0f ? v / length : v;
}

// Zero when `v` is shorter than `deadZone`, `v` otherwise (no rescaling: half a drag is half speed).
Vec2 outsideDeadZone(Vec2 v, float deadZone) {
    return glm::length(v) < deadZone ? Vec2(0.0f) : v;
}

float axisFrom(const Input& input, Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
    const bool minus = input.keyHeld(negative) || input.keyHeld(negativeAlt);
    const bool plus = input.keyHeld(positive) || input.keyHeld(positiveAlt);
    // Opposite keys held together cancel to 0.
    return static_cast<float>(plus) - static_cast<float>(minus);
}

const Pointer* findPress(const Input& input, std::uint64_t press) {
    const auto& pointers = input.pointers();
    const auto found = std::find_if(pointers.begin(), pointers.end(),
                                    [press](const Pointer& pointer) { return pointer.press == press; });
    // Null means the press has left the pointer list, which refresh() treats as a release.
    return found == pointers.end() ? nullptr : &*found;
}

} // namespace

Vec2 Joystick::Direction() {
    if (m_override) {
        return *m_override;
    }
    refresh();
    return m_direction;
}

float Joystick::Horizontal() {
    return Direction().x;
}

float Joystick::Vertical() {
    return Direction().y;
}

void Joystick::setDirection(Vec2 direction) {
    // Infinities are refused as well, and an override already in force stays.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) {
        Log::error("Joystick: refused an override direction that is not a number");
        return;
    }
    m_override = clampLength(direction);
}

void Joystick::clearOverride() {
    m_override.reset();
}

float Joystick::radiusPixels() const {
    const Vec2 window = Input::current().windowSize();
    // With a radius of 0.15, a 1920x1080 window gives 162 pixels. A negative radius counts as 0.
    return std::max(radius, 0.0f) * std::min(window.x, window.y);
}

void Joystick::Update() {
    refresh();
}

void Joystick::OnEnable() {
    // Presses already down began on whatever was there before: they never take the joystick over.
    m_judged.clear();
    for (const Pointer& pointer : Input::current().pointers()) {
        m_judged.push_back(pointer.press);
    }
    // Forgetting the frame lets refresh() run again even if the joystick was already refreshed
    // earlier in this frame, before being disabled.
    m_refreshedFrame = -1;
}

void Joystick::OnDisable() {
    letGo();
    m_direction = Vec2(0.0f);
}

void Joystick::refresh() {
    // While inactive, the direction stays at the zero OnDisable() left.
    if (!isActiveAndEnabled() || m_refreshedFrame == Time::frameCount()) {
        return;
    }
    m_refreshedFrame = Time::frameCount();
    const Input& input = Input::current();
    if (m_tracking) {
        const Pointer* driving = findPress(input, m_press);
        if (driving == nullptr || !driving->down) {
            // Letting go before adopting lets a new finger take over in the same frame, with no
            // gap.
            letGo();
        }
    }
    adoptNewPresses(input);
    const Pointer* driving = m_tracking ? findPress(input, m_press) : nullptr;
    if (driving == nullptr) {
        m_direction = keyboardOrStick(input);
        return;
    }
    const float pixels = radiusPixels();
    const Vec2 drag = driving->position - m_base;
    // With a radius of 162 pixels, a drag of 81 to the right gives (0.5, 0), and one of 324 upward
    // is cut to length 1. A zero radius gives no deflection instead of a division by zero.
    const Vec2 deflection = pixels > 0.0f ? clampLength(drag / pixels) : Vec2(0.0f);
    m_knob = m_base + deflection * pixels;
    // Window pixels grow downward; the direction's y is up.
    m_direction = outsideDeadZone(Vec2(deflection.x, -deflection.y), deadZone);
}

void Joystick::adoptNewPresses(const Input& input) {
    const auto& pointers = input.pointers();
    // Forget presses that have ended, so the list stays as short as the fingers on the screen.
    std::erase_if(m_judged, [&pointers](std::uint64_t press) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [press](const Pointer& pointer) { return pointer.press == press; });
    });
    for (const Pointer& pointer : pointers) {
        if (!pointer.down || std::find(m_judged.begin(), m_judged.end(), pointer.press) != m_judged.end()) {
            continue;
        }
        // Recorded before the test below, so a rejected press is not tried again in a later frame.
        m_judged.push_back(pointer.press);
        // The place where the press went down decides, since the pointer may have moved before it
        // is first seen here.
        if (!m_tracking && mayStartAt(input, pointer.downPosition)) {
            m_tracking = true;
            m_press = pointer.press;
            m_base = pointer.downPosition;
            m_knob = m_base;
        }
    }
}

bool Joystick::mayStartAt(const Input& input, Vec2 point) const {
    // Without a window size there is no telling which side a press is on.
    const Vec2 window = input.windowSize();
    // In a window 1920 wide with a fraction of 0.5, a press at x = 959 may start the joystick and
    // one at 960 may not.
    if (window.x <= 0.0f || point.x >= activeAreaFraction * window.x) {
        return false;
    }
    return !(isOverUi && isOverUi(point));
}

Vec2 Joystick::keyboardOrStick(const Input& input) const {
    const Vec2 keys(axisFrom(input, Key::A, Key::Left, Key::D, Key::Right),
                    axisFrom(input, Key::S, Key::Down, Key::W, Key::Up));
    // Keys win over the stick. Normalizing keeps diagonals at length 1, (1, 1) becoming about
    // (0.71, 0.71), and the test spares a zero vector from it.
    if (keys != Vec2(0.0f)) {
        return glm::normalize(keys);
    }
    return outsideDeadZone(input.leftStick(), stickDeadZone);
}

void Joystick::letGo() {
    m_tracking = false;
    m_press = 0;
    // The base stays where it was, and the knob returns to it.
    m_knob = m_base;
}

} // namespace engine
