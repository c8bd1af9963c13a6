#pragma once

#include "platform/window/Window.h"

#include <cstdint>
#include <functional>

namespace engine {

class Engine;
class Renderer;

// Runs the windowed game: every frame hands the window's events to the engine's Input (and to
// onEvent), measures the real time since the last frame with SDL's clock, advances the engine by
// it, draws and shows the picture. F11 and Alt+Enter switch fullscreen unless told otherwise.
class FrameLoop {
public:
    FrameLoop(Window& window, Renderer& renderer);

    // Receives every window event before the frame's tick.
    std::function<void(const WindowEvent&)> onEvent;
    // Keys, pointers, the gamepad and the size go to Input::current(); a lost focus or gamepad
    // releases what was held.
    bool feedInput = true;
    // Runs after drawing, before the picture is shown (screenshots, the user interface's pass).
    std::function<void()> afterRender;
    bool fullscreenKeys = true;

    // One frame; false once the window was asked to close or stop() was called.
    bool runFrame(Engine& engine);
    // Frames until the window is asked to close or stop() is called.
    void run(Engine& engine);
    // Ends run() after the current frame.
    void stop() { m_stopped = true; }

    // Real seconds the last frame took, and frames per second averaged over about a second.
    float lastFrameSeconds() const { return m_lastFrameSeconds; }
    float framesPerSecond() const { return m_framesPerSecond; }

private:
    Window& m_window;
    Renderer& m_renderer;
    std::vector<WindowEvent> m_events;
    std::uint64_t m_lastCounter = 0;
    float m_lastFrameSeconds = 0.0f;
    float m_framesPerSecond = 0.0f;
    bool m_stopped = false;
    bool m_altHeld = false;
};

} // namespace engine
