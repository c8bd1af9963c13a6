/*
 * Folds events into held states, one-frame edges, axis values and a list of pointer presses, which
 * the query methods only read. Edges pile up between frames and are wiped by endFrame(), run from
 * lateUpdate() at the very end of a tick. Events with an invalid key, button, axis, size or
 * position are logged and change nothing. Losing the focus or the gamepad goes through the same
 * edge logic as real events, so readers see ordinary releases.
 */
#include "platform/input/Input.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// The Count value gives an index equal to the array's size, so the callers' bound checks turn it
// away along with anything above it.
template <typename Enum>
std::size_t indexOf(Enum value) {
    return static_cast<std::size_t>(value);
}

bool isFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

Input& Input::current() {
    return Engine::current().system<Input>();
}

// Sets edges but never clears them: a key that goes down and up between two frames ends with held
// false and both pressed and released true, so a quick tap is not lost.
void Input::press(ButtonState& state, bool down) {
    if (down == state.held) {
        return; // an auto-repeat, or an up for a key that was released when the focus went
    }
    state.held = down;
    (down ? state.pressed : state.released) = true;
}

void Input::clearEdges(ButtonState& state) {
    state.pressed = false;
    state.released = false;
}

void Input::handle(const KeyEvent& event) {
    if (indexOf(event.key) >= m_keys.size()) {
        Log::error("Input: ignored a key event without a valid key");
        return;
    }
    press(m_keys[indexOf(event.key)], event.down);
}

void Input::handle(const GamepadButtonEvent& event) {
    if (indexOf(event.button) >= m_buttons.size()) {
        Log::error("Input: ignored a gamepad button event without a valid button");
        return;
    }
    press(m_buttons[indexOf(event.button)], event.down);
}

void Input::handle(const GamepadAxisEvent& event) {
    if (indexOf(event.axis) >= m_axes.size()) {
        Log::error("Input: ignored a gamepad axis event without a valid axis");
        return;
    }
    // A value that is not finite centres the axis rather than keeping the last one, which could
    // leave it stuck to one side.
    m_axes[indexOf(event.axis)] = std::isfinite(event.value) ? std::clamp(event.value, -1.0f, 1.0f) : 0.0f;
}

void Input::handle(const WindowSizeEvent& event) {
    if (event.width <= 0 || event.height <= 0) {
        Log::error(fmt::format("Input: ignored a window size of {}x{}", event.width, event.height));
        return;
    }
    m_windowSize = Vec2(static_cast<float>(event.width), static_cast<float>(event.height));
}

void Input::handle(const PointerEvent& event) {
    if (!isFinite(event.position)) {
        Log::error("Input: ignored a pointer event at a position that is not a number");
        return;
    }
    Pointer* held = findDown(event.id);
    switch (event.phase) {
    case PointerEvent::Phase::Down: {
        if (held != nullptr) {
            // The up of the previous press never came: end it, so readers see it leave.
            held->down = false;
            held->releasedThisFrame = true;
        }
        Pointer pointer;
        pointer.id = event.id;
        // The mouse has the same id for every press, so this number is what tells one press from
        // the next.
        pointer.press = m_nextPress++;
        pointer.position = event.position;
        pointer.downPosition = event.position;
        // May move the vector's storage, so `held` must not be used after this, and pointers from
        // findPointer() must not be kept across events.
        m_pointers.push_back(pointer);
        break;
    }
    // A move for an id that is not down is dropped, so hovering leaves no trace.
    case PointerEvent::Phase::Move:
        if (held != nullptr) {
            held->position = event.position;
        }
        break;
    // The press stays in the list, no longer down, until endFrame() so that this frame's readers
    // can see it end. An up that arrives after releaseAll() finds nothing and is ignored.
    case PointerEvent::Phase::Up:
        if (held != nullptr) {
            held->position = event.position;
            held->down = false;
            held->releasedThisFrame = true;
        }
        break;
    }
}

// Going through press() gives a release edge only to buttons that were held.
void Input::releaseGamepad() {
    for (ButtonState& button : m_buttons) {
        press(button, false);
    }
    m_axes.fill(0.0f);
}

void Input::releaseAll() {
    for (ButtonState& key : m_keys) {
        press(key, false);
    }
    releaseGamepad();
    for (Pointer& pointer : m_pointers) {
        if (pointer.down) {
            pointer.down = false;
            pointer.releasedThisFrame = true;
        }
    }
}

// Held states carry over to the next frame. releasedThisFrame needs no reset, because whatever
// sets it also clears `down`, and those presses are erased here.
void Input::endFrame() {
    std::for_each(m_keys.begin(), m_keys.end(), clearEdges);
    std::for_each(m_buttons.begin(), m_buttons.end(), clearEdges);
    std::erase_if(m_pointers, [](const Pointer& pointer) { return !pointer.down; });
    for (Pointer& pointer : m_pointers) {
        pointer.pressedThisFrame = false;
    }
}

void Input::lateUpdate(float /*dt*/) {
    endFrame();
}

// An out-of-range key reads as not held; the other queries below treat bad values the same way,
// and axis() gives 0.
bool Input::keyHeld(Key key) const {
    return indexOf(key) < m_keys.size() && m_keys[indexOf(key)].held;
}

bool Input::keyPressedThisFrame(Key key) const {
    return indexOf(key) < m_keys.size() && m_keys[indexOf(key)].pressed;
}

bool Input::keyReleasedThisFrame(Key key) const {
    return indexOf(key) < m_keys.size() && m_keys[indexOf(key)].released;
}

bool Input::buttonHeld(GamepadButton button) const {
    return indexOf(button) < m_buttons.size() && m_buttons[indexOf(button)].held;
}

bool Input::buttonPressedThisFrame(GamepadButton button) const {
    return indexOf(button) < m_buttons.size() && m_buttons[indexOf(button)].pressed;
}

bool Input::buttonReleasedThisFrame(GamepadButton button) const {
    return indexOf(button) < m_buttons.size() && m_buttons[indexOf(button)].released;
}

float Input::axis(GamepadAxis axis) const {
    return indexOf(axis) < m_axes.size() ? m_axes[indexOf(axis)] : 0.0f;
}

// Y is negated because the raw axis grows downward. Pushed fully right and up, the raw (1, -1)
// becomes (1, 1), 1.41 long, and is scaled to about (0.71, 0.71); shorter sticks pass unchanged.
Vec2 Input::leftStick() const {
    const Vec2 stick(axis(GamepadAxis::LeftX), -axis(GamepadAxis::LeftY));
    const float length = glm::length(stick);
    return length > 1.0f ? stick / length : stick;
}

bool Input::skillPressed() const {
    return keyPressedThisFrame(Key::Space) || buttonPressedThisFrame(GamepadButton::South);
}

// Searches from the back because one frame can hold an ended press and a newer one with the same
// id, as when the mouse is released and pressed again.
const Pointer* Input::findPointer(PointerId id) const {
    const auto newest = std::find_if(m_pointers.rbegin(), m_pointers.rend(),
                                     [id](const Pointer& pointer) { return pointer.id == id; });
    return newest == m_pointers.rend() ? nullptr : &*newest;
}

// At most one press per id is down, since a new down first ends the old one, so the search
// direction does not matter here.
Pointer* Input::findDown(PointerId id) {
    const auto held = std::find_if(m_pointers.begin(), m_pointers.end(),
                                   [id](const Pointer& pointer) { return pointer.id == id && pointer.down; });
    return held == m_pointers.end() ? nullptr : &*held;
}

} // namespace engine
