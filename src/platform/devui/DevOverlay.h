#pragma once

#include "platform/window/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// A Dear ImGui layer drawn over the game's picture, for developer panels: ImGui's SDL2 and OpenGL 3
// back ends on the window's own context. Panels are ImGui calls made inside draw(). While a panel
// has the mouse, the game still gets its events; panels are small and sit in a corner. Main thread
// only; one overlay at a time.
class DevOverlay {
public:
    // The overlay on `window`'s context; null with `error` set when ImGui's back ends cannot start.
    static std::unique_ptr<DevOverlay> create(Window& window, std::string* error = nullptr);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // One ImGui frame over a picture of `width` x `height` pixels (the window's, or a screenshot's):
    // `panels` makes the ImGui calls, then the result is drawn into the bound framebuffer.
    void draw(int width, int height, const std::function<void()>& panels);

private:
    explicit DevOverlay(Window& window);
    Window& m_window;
};

} // namespace engine
