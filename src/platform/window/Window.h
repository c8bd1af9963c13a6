#pragma once

#include "platform/window/WindowEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Knockabout";
    // In points; the picture may have more pixels on a high-density screen.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    // An OpenGL ES 3.0 context (as on phones) instead of OpenGL 3.3 core; in the browser always
    // (WebGL 2 is OpenGL ES 3.0).
#ifdef __EMSCRIPTEN__
    bool gles = true;
#else
    bool gles = false;
#endif
    // Samples per pixel against jagged edges; the window falls back to one when the driver has none.
    int samples = 4;
    // SDL's offscreen video driver: a GL context with no display at all (tests, CI, screenshots).
    bool offscreen = false;
};

// The game's window with its OpenGL context: SDL2 underneath, events handed out as plain values.
// One window at a time; its context is current from creation on.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A window with a current GL context; null with `error` set when there is no display or no
    // suitable context.
    static std::unique_ptr<Window> create(const WindowOptions& options = {}, std::string* error = nullptr);

    // Appends every event that arrived since the last call (gamepads are opened as they connect);
    // the first call starts with the drawable size.
    void pollEvents(std::vector<WindowEvent>& events);
    // Shows what was drawn since the last call.
    void swapBuffers();
    // Makes this window's context the current one (after another context was used).
    void makeCurrent();

    // Size in points (mouse positions) and in pixels (what the renderer draws).
    int width() const;
    int height() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Whether it fills the screen.
    bool fullscreen() const;
    // Fills the screen (at the desktop's resolution) or returns to a window.
    void setFullscreen(bool fullscreen);
    // Whether swaps wait for the screen's refresh.
    bool vsync() const { return m_vsync; }
    // Waits for the screen's refresh on every swap; false when the driver cannot.
    bool setVsync(bool vsync);
    // Changes the caption.
    void setTitle(const std::string& title);
    // True for an OpenGL ES context.
    bool gles() const { return m_gles; }
    // True once a QuitEvent was handed out.
    bool closeRequested() const { return m_closeRequested; }

    // Sees every SDL event pollEvents takes, before it is translated (the developer overlay's input).
    std::function<void(const SDL_Event&)> onSdlEvent;
    // The SDL window and its GL context, for the developer overlay's back ends.
    SDL_Window* sdlWindow() const { return m_window; }
    void* glContext() const { return m_context; }

private:
    Window(SDL_Window* window, void* context, bool gles);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_gles = false;
    bool m_vsync = false;
    bool m_closeRequested = false;
    bool m_gamepads = false;
    bool m_sizeReported = false;
};

} // namespace engine
