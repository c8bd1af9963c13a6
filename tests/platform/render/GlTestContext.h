#pragma once

#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::test {

// A hidden window on SDL's offscreen driver (Mesa's EGL, no display needed) with a renderer.
// Where no GL context can be made the test is skipped, except under CI (CI set), where GL tests
// have to run and a missing context fails them.
class GlTestContext {
public:
    // Makes the context; false with `error` set when there is none.
    bool open(std::string& error);

    Window& window() { return *m_window; }
    Renderer& renderer() { return *m_renderer; }
    void closeRenderer() { m_renderer.reset(); }

private:
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Renderer> m_renderer;
};

// Whether GL tests have to run (CI) rather than skip without a context.
bool glRequired();

// Opens the context (in SetUp or a test body), skipping or failing the test without one. Declare the
// Engine before the context in fixtures so that scene objects (and the GL objects cached on their
// meshes) outlive the renderer, as they do in the game.
#define KA_REQUIRE_GL(context)                                                                               \
    do {                                                                                                     \
        std::string glError_;                                                                                \
        if (!(context).open(glError_)) {                                                                     \
            if (::engine::test::glRequired()) {                                                              \
                FAIL() << "CI must run the GL tests, but no GL context could be made: " << glError_;         \
            }                                                                                                \
            GTEST_SKIP() << "no GL context: " << glError_;                                                   \
        }                                                                                                    \
    } while (false)

} // namespace engine::test
