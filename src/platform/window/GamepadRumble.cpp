#include "platform/window/GamepadRumble.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A rumble longer than this is a caller's mistake; it must not leave the pad shaking for hours.
constexpr float kLongestSeconds = 60.0f;

} // namespace

unsigned short GamepadRumble::motorSpeed(float strength) {
    const float clamped = std::clamp(std::isnan(strength) ? 0.0f : strength, 0.0f, 1.0f);
    return static_cast<unsigned short>(std::lround(clamped * 65535.0f));
}

unsigned int GamepadRumble::milliseconds(float seconds) {
    const float clamped = std::clamp(std::isnan(seconds) ? 0.0f : seconds, 0.0f, kLongestSeconds);
    return std::max(1u, static_cast<unsigned int>(std::lround(clamped * 1000.0f)));
}

void GamepadRumble::rumble(float strength, float seconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    const Uint16 speed = motorSpeed(strength);
    const Uint32 length = milliseconds(seconds);
    // The window's event pump opens every gamepad as it connects; only those are rumbled.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) == SDL_FALSE) {
            continue;
        }
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        if (pad != nullptr && SDL_GameControllerHasRumble(pad) == SDL_TRUE) {
            // A pad that refuses (unplugged a moment ago) is no error to the player.
            SDL_GameControllerRumble(pad, speed, speed, length);
        }
    }
}

} // namespace engine
