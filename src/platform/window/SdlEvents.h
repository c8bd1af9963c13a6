#pragma once

#include "platform/window/WindowEvent.h"

#include <optional>

union SDL_Event;
struct SDL_Window;

namespace engine {

// Turns SDL's events into the window's plain events (none for the kinds nobody uses).
class SdlEvents {
public:
    // The event for `event` in `window`; opening and closing gamepads as they come and go.
    static std::optional<WindowEvent> translate(const SDL_Event& event, SDL_Window* window);
    // The key at a physical position (an SDL scancode).
    static Key keyFromScancode(int scancode);
};

} // namespace engine
