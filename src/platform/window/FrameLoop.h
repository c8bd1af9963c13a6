#pragma once

#include "platform/window/Window.h"

#include <cstdint>
#include <functional>

namespace engine {

class Engine;
class Renderer;

// Runs the windowed game: every frame hands the window's events to the engine's Input (and to
// onEvent), measures the real time since the last frame with SDL's clock, advances the engine by
// it, draws and shows the picture, then closes the frame in FrameProfile::current() (the tick is
// timed as FrameProfile::kTick). F11 and Alt+Enter switch fullscreen unless told otherwise. When
// the window's swaps do not wait for the screen, it sleeps off what is left of each frame's share
// of maxFramesPerSecond rather than drawing thousands of frames a second.
class FrameLoop {
public:
    // The frame cap while swaps do not wait for the screen: twice a common refresh rate, so a
    // fast machine stays smooth without keeping a core and the GPU busy for pictures never seen.
    static constexpr int kDefaultMaxFramesPerSecond = 120;

    FrameLoop(Window& window, Renderer& renderer);

    // Seconds to sleep after a frame whose work took `busySeconds`, so that frames come at most
    // `maxFramesPerSecond` a second: 0 when the work used up the frame's share or there is no cap
    // (0 or less), never more than one frame's share.
    static double pacingDelay(double busySeconds, int maxFramesPerSecond);

    // Receives every window event before the frame's tick.
    std::function<void(const WindowEvent&)> onEvent;
    // Keys, pointers, the gamepad and the size go to Input::current(); a lost focus or gamepad
    // releases what was held.
    bool feedInput = true;
    // Runs after drawing, before the picture is shown (screenshots, the user interface's pass).
    std::function<void()> afterRender;
    bool fullscreenKeys = true;
    // Most frames per second while the window's vsync() is off (switched off or not available);
    // 0: no cap. With vsync on the swap paces the frames.
    int maxFramesPerSecond = kDefaultMaxFramesPerSecond;

    // One frame; false once the window was asked to close or stop() was called.
    bool runFrame(Engine& engine);
    // Frames until the window is asked to close or stop() is called. In the browser the page runs
    // the frames, one per animation frame, and this call does not return.
    void run(Engine& engine);
    // Ends run() after the current frame.
    void stop() { m_stopped = true; }

    // Real seconds the last frame took, and frames per second averaged over about a second.
    float lastFrameSeconds() const { return m_lastFrameSeconds; }
    float framesPerSecond() const { return m_framesPerSecond; }

private:
    void waitForFrameShare();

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
