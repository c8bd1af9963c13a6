#include "platform/window/FrameLoop.h"

#include "platform/input/Input.h"
#include "platform/profile/ProfileScope.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

void feed(Input& input, const WindowEvent& event) {
    if (const auto* focus = std::get_if<FocusEvent>(&event); focus != nullptr && !focus->focused) {
        input.releaseAll();
    } else if (const auto* pad = std::get_if<GamepadDeviceEvent>(&event); pad != nullptr && !pad->connected) {
        input.releaseGamepad();
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        input.handle(*key);
    } else if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
        input.handle(*pointer);
    } else if (const auto* button = std::get_if<GamepadButtonEvent>(&event)) {
        input.handle(*button);
    } else if (const auto* axis = std::get_if<GamepadAxisEvent>(&event)) {
        input.handle(*axis);
    } else if (const auto* size = std::get_if<WindowSizeEvent>(&event)) {
        input.handle(*size);
    }
}

} // namespace

FrameLoop::FrameLoop(Window& window, Renderer& renderer)
    : m_window(window), m_renderer(renderer), m_lastCounter(SDL_GetPerformanceCounter()) {}

bool FrameLoop::runFrame(Engine& engine) {
    m_events.clear();
    m_window.pollEvents(m_events);
    for (const WindowEvent& event : m_events) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) {
            if (key->key == Key::LeftAlt || key->key == Key::RightAlt) {
                m_altHeld = key->down;
            }
            if (fullscreenKeys && key->down &&
                (key->key == Key::F11 || (key->key == Key::Enter && m_altHeld))) {
                m_window.setFullscreen(!m_window.fullscreen());
            }
        }
        if (feedInput) {
            feed(Input::current(), event);
        }
        if (onEvent) {
            onEvent(event);
        }
    }
    if (m_window.closeRequested()) {
        m_stopped = true;
    }

    const std::uint64_t now = SDL_GetPerformanceCounter();
    m_lastFrameSeconds = static_cast<float>(static_cast<double>(now - m_lastCounter) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
    m_lastCounter = now;
    if (m_lastFrameSeconds > 0.0f) {
        // An average over roughly the last second of frames, steady enough to read.
        const float blend = std::min(1.0f, m_lastFrameSeconds);
        const float instant = 1.0f / m_lastFrameSeconds;
        m_framesPerSecond =
            m_framesPerSecond == 0.0f ? instant : m_framesPerSecond + (instant - m_framesPerSecond) * blend;
    }

    {
        const ProfileScope profile(FrameProfile::kTick);
        engine.tick(m_lastFrameSeconds);
    }
    m_renderer.render(m_window.pixelWidth(), m_window.pixelHeight());
    if (afterRender) {
        afterRender();
    }
    m_window.swapBuffers();
    FrameProfile::current().endFrame();
#ifndef __EMSCRIPTEN__
    // In the browser the page's animation frames pace the loop, and a wait would block the page.
    if (!m_stopped && !m_window.vsync()) {
        waitForFrameShare();
    }
#endif
    return !m_stopped;
}

double FrameLoop::pacingDelay(double busySeconds, int maxFramesPerSecond) {
    if (maxFramesPerSecond <= 0) {
        return 0.0;
    }
    const double share = 1.0 / static_cast<double>(maxFramesPerSecond);
    return std::clamp(share - busySeconds, 0.0, share);
}

void FrameLoop::waitForFrameShare() {
    // The frame started at m_lastCounter, where its time was read for the tick.
    const double busy = static_cast<double>(SDL_GetPerformanceCounter() - m_lastCounter) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    const double delay = pacingDelay(busy, maxFramesPerSecond);
    // Whole milliseconds, rounded: the cap only has to keep the rate near its value, and a spin for
    // the last fraction would spend the very core time the cap is there to save.
    const auto milliseconds = static_cast<Uint32>(std::lround(delay * 1000.0));
    if (milliseconds > 0) {
        SDL_Delay(milliseconds);
    }
}

void FrameLoop::run(Engine& engine) {
    m_stopped = false;
#ifdef __EMSCRIPTEN__
    // A page must hand control back to the browser after every frame: the browser calls one frame
    // per animation frame (none while the tab is hidden, which pauses the game) and this call never
    // returns, leaving the caller's objects in place for the frames to come.
    struct Running {
        FrameLoop* loop;
        Engine* engine;
    };
    static Running running;
    running = {this, &engine};
    emscripten_set_main_loop(
        [] {
            if (!running.loop->runFrame(*running.engine)) {
                emscripten_cancel_main_loop();
            }
        },
        0, true);
#else
    while (runFrame(engine)) {
    }
#endif
}

} // namespace engine
