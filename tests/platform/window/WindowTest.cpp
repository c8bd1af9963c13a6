#include "platform/window/Window.h"

#include "platform/render/GlTestContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"
#include "platform/window/FrameLoop.h"
#include "platform/window/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { KA_REQUIRE_GL(gl); }

    static void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::vector<WindowEvent> poll() {
        std::vector<WindowEvent> events;
        gl.window().pollEvents(events);
        return events;
    }

    Engine engine;
    test::GlTestContext gl;
};

TEST_F(WindowTest, HandsOutInputAsPlainEvents) {
    poll(); // whatever the driver queued at start-up
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    key.key.keysym.mod = KMOD_LSHIFT;
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONUP;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 12;
    click.button.y = 34;
    click.button.clicks = 1;
    push(click);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    finger.tfinger.pressure = 1.0f;
    push(finger);

    const std::vector<WindowEvent> events = poll();
    ASSERT_EQ(events.size(), 3u);
    const auto* pressed = std::get_if<KeyEvent>(&events[0]);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->key, Key::W);
    EXPECT_TRUE(pressed->down);
    EXPECT_TRUE(pressed->shift);
    EXPECT_FALSE(pressed->ctrl);
    const auto* released = std::get_if<MouseButtonEvent>(&events[1]);
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->button, 3);
    EXPECT_FALSE(released->down);
    EXPECT_EQ(released->x, 12.0f);
    EXPECT_EQ(released->y, 34.0f);
    const auto* touch = std::get_if<TouchEvent>(&events[2]);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, TouchEvent::Phase::Down);
    EXPECT_EQ(touch->finger, 7);
    EXPECT_EQ(touch->x, 0.25f);
    EXPECT_EQ(touch->y, 0.75f);
    EXPECT_FALSE(gl.window().closeRequested());
}

TEST(WindowKeysTest, KeysAreNamedByPosition) {
    const std::pair<int, Key> keys[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_MUTE, Key::Unknown},
    };
    for (const auto& [scancode, key] : keys) {
        EXPECT_EQ(SdlEvents::keyFromScancode(scancode), key)
            << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    }
    EXPECT_STREQ(keyName(Key::F11), "F11");
    EXPECT_STREQ(keyName(Key::Num0), "0");
    EXPECT_STREQ(keyName(static_cast<Key>(9999)), "Unknown");
}

TEST_F(WindowTest, TheFrameLoopTicksRendersAndStopsOnQuit) {
    FrameLoop loop(gl.window(), gl.renderer());
    std::vector<WindowEvent> seen;
    loop.onEvent = [&](const WindowEvent& event) { seen.push_back(event); };
    int rendered = 0;
    loop.afterRender = [&] { rendered++; };
    EXPECT_TRUE(loop.runFrame(engine));
    EXPECT_TRUE(loop.runFrame(engine));
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(rendered, 2);
    EXPECT_GE(Time::unscaledTime(), 0.0f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    loop.run(engine);
    EXPECT_EQ(Time::frameCount(), 3) << "the frame that saw the quit was the last";
    EXPECT_TRUE(gl.window().closeRequested());
    EXPECT_TRUE(std::holds_alternative<QuitEvent>(seen.back()));
}

} // namespace
