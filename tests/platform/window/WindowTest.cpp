/*
 * Pushes made-up SDL events into a real window's queue and checks what reaches the engine, first
 * by polling the window and then by running the frame loop. Polling turns SDL events into the
 * input layer's own types and drops the ones the game has no use for. The loop test follows whole
 * frames: events reach Input, the engine ticks, the renderer draws and the callbacks run. SDL
 * keeps one event queue for the process, so a pushed event waits there until something polls it.
 */
#include "platform/window/Window.h"

#include "platform/input/Input.h"
#include "platform/profile/FrameProfile.h"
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

    // The event is taken by value, so stamping the time leaves the caller's copy alone and it can
    // be altered and pushed again. SDL_PushEvent returns 1 when the event was queued, 0 when a
    // filter dropped it and a negative number on error. The ASSERT macro needs a function
    // returning void, and on failure leaves this helper, not the test.
    static void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Just the scancode is filled in and the layout-dependent key symbol stays zero, so the
    // translation has to work from the scancode.
    static void pushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.key.keysym.scancode = scancode;
        key.key.repeat = repeat ? 1 : 0;
        push(key);
    }

    std::vector<WindowEvent> poll() {
        std::vector<WindowEvent> events;
        gl.window().pollEvents(events);
        return events;
    }

    Engine engine;
    // Declared after the engine and so destroyed before it.
    test::GlTestContext gl;
};

TEST_F(WindowTest, HandsOutInputAsTheInputLayersEvents) {
    // Takes out the events that were waiting from the start, so the next poll returns just what
    // this test pushes. The size pointer below points into this list and is used until the end of
    // the test, so the list must stay alive and unchanged.
    const std::vector<WindowEvent> first = poll();
    ASSERT_FALSE(first.empty());
    const auto* size = std::get_if<WindowSizeEvent>(&first.front());
    ASSERT_NE(size, nullptr) << "the drawable size comes first";
    EXPECT_EQ(size->width, gl.window().pixelWidth());
    EXPECT_EQ(size->height, gl.window().pixelHeight());

    pushKey(SDL_SCANCODE_W, true);
    pushKey(SDL_SCANCODE_W, true, true); // auto-repeat: no new press
    pushKey(SDL_SCANCODE_MUTE, true);    // a key the game has no name for
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 12;
    click.button.y = 34;
    push(click);
    click.button.which = SDL_TOUCH_MOUSEID; // SDL's mouse copy of a touch
    push(click);
    // SDL gives touch positions as fractions of the window from 0 to 1, so the expected position
    // is each fraction times the drawable size.
    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    push(finger);

    const std::vector<WindowEvent> events = poll();
    // Six events were pushed; the key repeat, the unnamed key and the mouse copy of the touch are
    // dropped.
    ASSERT_EQ(events.size(), 3u);
    const auto* key = std::get_if<KeyEvent>(&events[0]);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key, Key::W);
    EXPECT_TRUE(key->down);
    const auto* mouse = std::get_if<PointerEvent>(&events[1]);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->id, kMousePointerId);
    EXPECT_EQ(mouse->phase, PointerEvent::Phase::Down);
    EXPECT_EQ(mouse->position, Vec2(12.0f, 34.0f)) << "no high-density scaling offscreen";
    const auto* touch = std::get_if<PointerEvent>(&events[2]);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->id, 7);
    EXPECT_EQ(touch->phase, PointerEvent::Phase::Up);
    EXPECT_EQ(touch->position,
              Vec2(0.25f * static_cast<float>(size->width), 0.75f * static_cast<float>(size->height)));
    EXPECT_FALSE(gl.window().closeRequested());
}

// The pairs check both ends of the letter and digit runs. SDL numbers the digits 1 to 9 and then
// 0, so Digit0 cannot be found by counting up from 0. Both Enter keys may share one name, and a
// key without a name gives an empty optional.
TEST(WindowKeysTest, KeysAreMappedByPosition) {
    const std::pair<int, std::optional<Key>> keys[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_9, Key::Digit9},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_MUTE, std::nullopt},
    };
    for (const auto& [scancode, key] : keys) {
        EXPECT_EQ(SdlEvents::keyFromScancode(scancode), key)
            << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    }
}

TEST_F(WindowTest, TheFrameLoopFeedsInputTicksRendersAndStopsOnQuit) {
    FrameLoop loop(gl.window(), gl.renderer());
    std::vector<WindowEvent> seen;
    loop.onEvent = [&](const WindowEvent& event) { seen.push_back(event); };
    int rendered = 0;
    loop.afterRender = [&] { rendered++; };
    pushKey(SDL_SCANCODE_SPACE, true);
    EXPECT_TRUE(loop.runFrame(engine));
    EXPECT_TRUE(Input::current().keyHeld(Key::Space));
    // The counts are for the last finished frame, so reading 1 here needs runFrame to have closed
    // it as well as ticked and rendered once.
    EXPECT_EQ(FrameProfile::current().lastFrameCalls(FrameProfile::kTick), 1) << "the frame was closed";
    EXPECT_EQ(FrameProfile::current().lastFrameCalls(FrameProfile::kRender), 1);
    EXPECT_EQ(Input::current().windowSize(), Vec2(static_cast<float>(gl.window().pixelWidth()),
                                                  static_cast<float>(gl.window().pixelHeight())));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is pushed for Space, so it is the focus loss alone that can release it.
    push(focus);
    EXPECT_TRUE(loop.runFrame(engine));
    EXPECT_FALSE(Input::current().keyHeld(Key::Space)) << "its up will never come: released";
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(rendered, 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // run() keeps going until a close is requested. The quit is queued beforehand, so it does one
    // more frame, taking the count from 2 to 3, and returns.
    loop.run(engine);
    EXPECT_EQ(Time::frameCount(), 3) << "the frame that saw the quit was the last";
    EXPECT_TRUE(gl.window().closeRequested());
    EXPECT_TRUE(std::holds_alternative<QuitEvent>(seen.back()));
}

} // namespace
