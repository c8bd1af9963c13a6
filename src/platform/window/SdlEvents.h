#pragma once

#include "platform/window/WindowEvent.h"

#include <optional>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

// Turns SDL's events into the window's plain events; none for what nobody listens to (other keys,
// key repeats, other mouse buttons, the mouse copies SDL makes of touches, which arrive as touches
// already).
class SdlEvents {
public:
    // Appends the event for `event` in `window` (if any), opening and closing gamepads as they come
    // and go.
    static void translate(const SDL_Event& event, SDL_Window* window, std::vector<WindowEvent>& events);
    // The drawable size of `window` in pixels.
    static WindowSizeEvent sizeOf(SDL_Window* window);
    // The key at a physical position (an SDL scancode), or none for keys the game does not use.
    static std::optional<Key> keyFromScancode(int scancode);
};

} // namespace engine
