#include "platform/window/SdlEvents.h"

#include <SDL2/SDL.h>
#include <algorithm>

namespace engine {
namespace {

GamepadButton gamepadButton(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return GamepadButton::Unknown;
    }
}

GamepadAxis gamepadAxis(std::uint8_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return GamepadAxis::Unknown;
    }
}

ResizeEvent sizeOf(SDL_Window* window) {
    ResizeEvent resize;
    if (window != nullptr) {
        SDL_GetWindowSize(window, &resize.width, &resize.height);
        SDL_GL_GetDrawableSize(window, &resize.pixelWidth, &resize.pixelHeight);
    }
    return resize;
}

} // namespace

Key SdlEvents::keyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Apostrophe;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    default:
        return Key::Unknown;
    }
}

std::optional<WindowEvent> SdlEvents::translate(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
    case SDL_QUIT:
        return QuitEvent{};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return sizeOf(window);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return FocusEvent{true};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return FocusEvent{false};
        case SDL_WINDOWEVENT_CLOSE:
            return QuitEvent{};
        default:
            return std::nullopt;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& key = event.key.keysym;
        return KeyEvent{keyFromScancode(key.scancode), event.type == SDL_KEYDOWN,  event.key.repeat != 0,
                        (key.mod & KMOD_SHIFT) != 0,   (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_ALT) != 0};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return MouseButtonEvent{event.button.button,
                                event.type == SDL_MOUSEBUTTONDOWN,
                                static_cast<float>(event.button.x),
                                static_cast<float>(event.button.y),
                                event.button.clicks,
                                event.button.which == SDL_TOUCH_MOUSEID};
    case SDL_MOUSEMOTION:
        return MouseMotionEvent{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel),
                                event.motion.which == SDL_TOUCH_MOUSEID};
    case SDL_MOUSEWHEEL: {
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        return MouseWheelEvent{event.wheel.preciseX * flip, event.wheel.preciseY * flip};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto phase = event.type == SDL_FINGERDOWN ? TouchEvent::Phase::Down
                           : event.type == SDL_FINGERUP ? TouchEvent::Phase::Up
                                                        : TouchEvent::Phase::Move;
        return TouchEvent{phase,
                          static_cast<std::int64_t>(event.tfinger.fingerId),
                          event.tfinger.x,
                          event.tfinger.y,
                          event.tfinger.dx,
                          event.tfinger.dy,
                          event.tfinger.pressure};
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // Added events carry the device index; everything after uses the instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (pad == nullptr) {
            return std::nullopt;
        }
        const char* name = SDL_GameControllerName(pad);
        return GamepadDeviceEvent{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), true,
                                  name != nullptr ? name : "gamepad"};
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        return GamepadDeviceEvent{event.cdevice.which, false, {}};
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return GamepadButtonEvent{event.cbutton.which, gamepadButton(event.cbutton.button),
                                  event.type == SDL_CONTROLLERBUTTONDOWN};
    case SDL_CONTROLLERAXISMOTION: {
        const GamepadAxis axis = gamepadAxis(event.caxis.axis);
        const float value = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
        return GamepadAxisEvent{event.caxis.which, axis, value};
    }
    default:
        return std::nullopt;
    }
}

} // namespace engine
