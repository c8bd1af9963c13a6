/*
 * Translates one SDL event at a time into at most one WindowEvent, appended to the caller's list
 * in order of arrival. Small lookup helpers map SDL's buttons, axes and scancodes to the engine's
 * enumerations, and an empty result drops the event. Mouse and touch positions both leave here in
 * drawable pixels with y downward, although SDL delivers them in different units. Gamepads are
 * also opened and closed here, because SDL reports buttons and axes only for an opened controller.
 */
#include "platform/window/SdlEvents.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// Maps by position, so SDL's X, the left face button, becomes West and its Y, the top one, becomes
// North.
std::optional<GamepadButton> gamepadButton(std::uint8_t button) {
    // SDL names its face buttons after the Xbox pad, by position: A is the bottom one.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DPadRight;
    // Buttons without a counterpart, such as paddles or a touchpad, give no value, and translate
    // then emits nothing.
    default:
        return std::nullopt;
    }
}

// Only the two sticks are mapped; the triggers, which SDL also reports as axes, end in the default
// case.
std::optional<GamepadAxis> gamepadAxis(std::uint8_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    default:
        return std::nullopt;
    }
}

// Mouse positions come in window points; the input layer wants the drawable's pixels.
Vec2 toPixels(SDL_Window* window, int x, int y) {
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    // The scale is pixels per point: a window 800 points wide with a 1600 pixel drawable gives 2,
    // so x = 100 becomes 200. A zero size would divide by zero, so the scale stays 1 then.
    const float sx = width > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(width) : 1.0f;
    const float sy = height > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(height) : 1.0f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

} // namespace

WindowSizeEvent SdlEvents::sizeOf(SDL_Window* window) {
    WindowSizeEvent size;
    // On high-density displays this differs from SDL_GetWindowSize, which may count in points.
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return size;
}

std::optional<Key> SdlEvents::keyFromScancode(int scancode) {
    // SDL numbers the letters in a row, and Key must do the same for the offset to work:
    // SDL_SCANCODE_D is 3 past A, giving Key::A + 3, which is Key::D.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    // SDL places 0 after 9, while Key has it before 1, so the run covers 1 to 9 only and 0 gets
    // its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    // Both Enter keys share one Key, so listeners can't tell the keypad's from the main one.
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

void SdlEvents::translate(const SDL_Event& event, SDL_Window* window, std::vector<WindowEvent>& events) {
    switch (event.type) {
    case SDL_QUIT:
        events.emplace_back(QuitEvent{});
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The size is read from the window rather than from the event, whose numbers are in
            // window units and not drawable pixels.
            events.emplace_back(sizeOf(window));
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.emplace_back(FocusEvent{true});
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            events.emplace_back(FocusEvent{false});
            return;
        // SDL usually follows the closing of the last window with SDL_QUIT, so one close can yield
        // two QuitEvents; readers must accept a repeat.
        case SDL_WINDOWEVENT_CLOSE:
            events.emplace_back(QuitEvent{});
            return;
        default:
            return;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat != 0) {
            return; // a held key is no new press
        }
        // Down and up go through the same mapping, so a key that is reported pressed is also
        // reported released under the same Key.
        if (auto key = keyFromScancode(event.key.keysym.scancode)) {
            events.emplace_back(KeyEvent{*key, event.type == SDL_KEYDOWN});
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Without the touch check a single tap would arrive twice, once as a finger and once as
        // the mouse.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        events.emplace_back(PointerEvent{kMousePointerId,
                                         event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down
                                                                           : PointerEvent::Phase::Up,
                                         toPixels(window, event.button.x, event.button.y)});
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        // Motion is passed on whether or not a button is held, so a Move can come without a Down
        // before it.
        events.emplace_back(PointerEvent{kMousePointerId, PointerEvent::Phase::Move,
                                         toPixels(window, event.motion.x, event.motion.y)});
        return;
    case SDL_MOUSEWHEEL: {
        // With a flipped direction SDL delivers the amounts negated, and multiplying by -1
        // restores the usual sign. The precise values keep the fractions of smooth scrolling.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        events.emplace_back(MouseWheelEvent{event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto phase = event.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                           : event.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                        : PointerEvent::Phase::Move;
        // Touches come from 0 to 1 across the window.
        const WindowSizeEvent size = sizeOf(window);
        // Scaling by the drawable size matches the mouse's pixels: x = 0.5 on a 1600 pixel wide
        // drawable becomes 800. The finger's id becomes the pointer id, which keeps several
        // touches apart.
        events.emplace_back(PointerEvent{static_cast<PointerId>(event.tfinger.fingerId), phase,
                                         Vec2(event.tfinger.x * static_cast<float>(size.width),
                                              event.tfinger.y * static_cast<float>(size.height))});
        return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // Added events carry the device index; everything after uses the instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        // A pad that can't be opened is not announced, as no button or axis events would follow
        // from it.
        if (pad == nullptr) {
            return;
        }
        // SDL may return null for the name, which must not reach the formatter.
        const char* name = SDL_GameControllerName(pad);
        Log::info(fmt::format("Gamepad connected: {}", name != nullptr ? name : "unnamed"));
        events.emplace_back(GamepadDeviceEvent{true});
        return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // The lookup finds only opened controllers, and closing one here balances the open done
        // when it was added. The removal event is sent even if the lookup finds none.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        events.emplace_back(GamepadDeviceEvent{false});
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto button = gamepadButton(event.cbutton.button)) {
            events.emplace_back(GamepadButtonEvent{*button, event.type == SDL_CONTROLLERBUTTONDOWN});
        }
        return;
    case SDL_CONTROLLERAXISMOTION:
        if (auto axis = gamepadAxis(event.caxis.axis)) {
            // SDL's range is lopsided, -32768 to 32767. Dividing by 32767 makes full right exactly
            // 1, while -32768 gives slightly less than -1 and is raised to -1. The vertical sign
            // is passed on as SDL gives it, and no dead zone is applied here.
            events.emplace_back(
                GamepadAxisEvent{*axis, std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f)});
        }
        return;
    default:
        return;
    }
}

} // namespace engine
