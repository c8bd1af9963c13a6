#pragma once

#include "platform/input/InputEvents.h"
#include "platform/input/Pointer.h"
#include "platform/math/Math.h"
#include "platform/scene/Engine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// What the player is doing with the keyboard, the pointers (mouse and fingers) and the gamepad, as
// of this frame. The window layer (or a test, or the autopilot) feeds it plain events between
// frames; everything that runs during the frame reads the same state. The "this frame" edges are
// cleared when the frame ends: the engine's last late-frame step does that, so an event fed before
// a tick is seen by every reader of that tick and by none of the next.
//
// It knows nothing of SDL: the window layer translates its events into the ones below. Get the
// engine's one with Input::current().
class Input final : public EngineSystem {
public:
    // After every other late-frame system, so that none of them misses an edge.
    static constexpr int kOrder = 1'000'000;

    // The current engine's input (made on first use).
    static Input& current();

    // Applies one event to the state.
    void handle(const KeyEvent& event);
    void handle(const PointerEvent& event);
    void handle(const GamepadAxisEvent& event);
    void handle(const GamepadButtonEvent& event);
    void handle(const WindowSizeEvent& event);
    // Releases every gamepad button and centres its axes (the gamepad was unplugged).
    void releaseGamepad();
    // Releases every key, button and pointer, with release edges (the window lost the focus, so the
    // matching ups will never arrive).
    void releaseAll();

    // Ends the frame: clears the edges and forgets the pointers that came up. The engine calls it.
    void endFrame();

    // True while the key is down.
    bool keyHeld(Key key) const;
    // True when the key went down since the last frame ended (even if it is already up again).
    bool keyPressedThisFrame(Key key) const;
    // True when the key came up since the last frame ended.
    bool keyReleasedThisFrame(Key key) const;
    bool buttonHeld(GamepadButton button) const;
    bool buttonPressedThisFrame(GamepadButton button) const;
    bool buttonReleasedThisFrame(GamepadButton button) const;
    // The raw value of a gamepad axis, -1 to 1, in the window layer's conventions (+y down).
    float axis(GamepadAxis axis) const;
    // The left stick with +x right and +y up, at most 1 long; no dead zone is applied.
    Vec2 leftStick() const;
    // True when the skill was asked for this frame: Space or the gamepad's South button went down.
    bool skillPressed() const;

    // The presses that are down, or came up this frame, in the order they went down.
    const std::vector<Pointer>& pointers() const { return m_pointers; }
    // The newest press of pointer `id` that is down or came up this frame; null when none.
    const Pointer* findPointer(PointerId id) const;
    // The window's drawable size in pixels; zero until the window layer reports it.
    Vec2 windowSize() const { return m_windowSize; }

    // Runs after every other system (see kOrder).
    int order() const override { return kOrder; }
    // Ends the frame (see endFrame).
    void lateUpdate(float dt) override;

private:
    // Held, pressed-this-frame and released-this-frame bits of one key or button.
    struct ButtonState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    static void press(ButtonState& state, bool down);
    static void clearEdges(ButtonState& state);
    Pointer* findDown(PointerId id);

    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::array<ButtonState, static_cast<std::size_t>(GamepadButton::Count)> m_buttons{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> m_axes{};
    std::vector<Pointer> m_pointers;
    std::uint64_t m_nextPress = 1;
    Vec2 m_windowSize{0.0f};
};

} // namespace engine
