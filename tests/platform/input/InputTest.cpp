/*
 * Feeds events into Input by hand and checks what readers see within a frame and after it. An
 * event takes effect as soon as it is handled: it changes the held state and records an edge,
 * pressed or released, for the current frame. endFrame then clears the edges and removes the
 * pointers that came up, while held keys stay held. Most tests call endFrame themselves; the last
 * one leaves that to the engine.
 */
#include "platform/input/Input.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

using Phase = PointerEvent::Phase;

TEST(InputTest, KeyEdgesLastOneFrameAndRepeatsAreNoNewPress) {
    Input input;
    input.handle(KeyEvent{Key::W, true});
    EXPECT_TRUE(input.keyHeld(Key::W));
    EXPECT_TRUE(input.keyPressedThisFrame(Key::W));

    input.endFrame();
    // The key is already held, so a second down event records no edge.
    input.handle(KeyEvent{Key::W, true}); // auto-repeat
    EXPECT_TRUE(input.keyHeld(Key::W));
    EXPECT_FALSE(input.keyPressedThisFrame(Key::W));

    input.handle(KeyEvent{Key::W, false});
    EXPECT_FALSE(input.keyHeld(Key::W));
    EXPECT_TRUE(input.keyReleasedThisFrame(Key::W));
    input.endFrame();
    EXPECT_FALSE(input.keyReleasedThisFrame(Key::W));
}

TEST(InputTest, ATapWithinOneFrameIsPressedAndReleasedButNotHeld) {
    Input input;
    // Both edges are kept apart from the held state, so the release does not wipe out the press.
    // Otherwise a tap shorter than a frame would be lost.
    input.handle(GamepadButtonEvent{GamepadButton::South, true});
    input.handle(GamepadButtonEvent{GamepadButton::South, false});
    EXPECT_TRUE(input.buttonPressedThisFrame(GamepadButton::South));
    EXPECT_TRUE(input.buttonReleasedThisFrame(GamepadButton::South));
    EXPECT_FALSE(input.buttonHeld(GamepadButton::South));
    EXPECT_TRUE(input.skillPressed()) << "a tap still fires the skill";
}

TEST(InputTest, SkillIsSpaceOrSouthPressedThisFrame) {
    struct Case {
        bool space;
        bool south;
        bool other;
        bool expected;
    };
    // The third case presses Enter and East, to show that not just any key or button fires the
    // skill.
    for (const Case& c : std::vector<Case>{{true, false, false, true},
                                           {false, true, false, true},
                                           {false, false, true, false},
                                           {false, false, false, false}}) {
        Input input;
        if (c.space) {
            input.handle(KeyEvent{Key::Space, true});
        }
        if (c.south) {
            input.handle(GamepadButtonEvent{GamepadButton::South, true});
        }
        if (c.other) {
            input.handle(KeyEvent{Key::Enter, true});
            input.handle(GamepadButtonEvent{GamepadButton::East, true});
        }
        EXPECT_EQ(input.skillPressed(), c.expected) << c.space << c.south << c.other;
        // Space and South were never released here, so only the edge has gone.
        input.endFrame();
        EXPECT_FALSE(input.skillPressed()) << "holding is no new press";
    }
}

TEST(InputTest, PointerPressMovesAndLeavesTheFrameAfterItCameUp) {
    Input input;
    input.handle(PointerEvent{7, Phase::Down, Vec2(10, 20)});
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].pressedThisFrame);

    input.endFrame();
    input.handle(PointerEvent{7, Phase::Move, Vec2(30, 25)});
    input.handle(PointerEvent{8, Phase::Move, Vec2(99, 99)}); // never went down: ignored
    ASSERT_EQ(input.pointers().size(), 1u);
    const Pointer& moved = input.pointers()[0];
    EXPECT_FALSE(moved.pressedThisFrame);
    EXPECT_EQ(moved.position, Vec2(30, 25));
    // position follows the finger while downPosition keeps the place where the press began, so a
    // reader can work out the drag from the two: (20, 5) here.
    EXPECT_EQ(moved.downPosition, Vec2(10, 20));

    // The pointer stays in the list until endFrame, marked as up, so that code running later in
    // the frame can still read the release.
    input.handle(PointerEvent{7, Phase::Up, Vec2(31, 26)});
    const Pointer* released = input.findPointer(7);
    ASSERT_NE(released, nullptr) << "readers of this frame still see where it came up";
    EXPECT_FALSE(released->down);
    EXPECT_TRUE(released->releasedThisFrame);
    EXPECT_EQ(released->position, Vec2(31, 26));
    input.endFrame();
    EXPECT_TRUE(input.pointers().empty());
}

TEST(InputTest, AReusedPointerIdIsANewPress) {
    Input input;
    input.handle(PointerEvent{kMousePointerId, Phase::Down, Vec2(1, 1)});
    // The id alone cannot tell two presses of the mouse apart, so each press also gets a value of
    // its own.
    const auto first = input.pointers()[0].press;
    input.handle(PointerEvent{kMousePointerId, Phase::Down, Vec2(5, 5)}); // its up was lost
    // Until the frame ends, the list holds two entries with the same id: the ended press and the
    // new one. findPointer returns the new one, as its position shows.
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_FALSE(input.pointers()[0].down) << "the old press ends";
    EXPECT_NE(input.findPointer(kMousePointerId)->press, first);
    EXPECT_EQ(input.findPointer(kMousePointerId)->position, Vec2(5, 5));
    input.endFrame();
    EXPECT_EQ(input.pointers().size(), 1u);
}

TEST(InputTest, LosingTheFocusReleasesEverythingWithEdges) {
    Input input;
    input.handle(KeyEvent{Key::D, true});
    input.handle(GamepadButtonEvent{GamepadButton::North, true});
    input.handle(GamepadAxisEvent{GamepadAxis::LeftX, 0.8f});
    input.handle(PointerEvent{3, Phase::Down, Vec2(4, 4)});
    // Clears the press edges, so that the edges checked below come from releaseAll alone.
    input.endFrame();

    input.releaseAll();
    EXPECT_FALSE(input.keyHeld(Key::D));
    EXPECT_TRUE(input.keyReleasedThisFrame(Key::D));
    EXPECT_TRUE(input.buttonReleasedThisFrame(GamepadButton::North));
    // The stick goes back to the centre too; otherwise it would stay at 0.8 with no event to reset
    // it.
    EXPECT_EQ(input.leftStick(), Vec2(0.0f));
    EXPECT_TRUE(input.findPointer(3)->releasedThisFrame);
    // The key is already up, so this event must not record a second release.
    input.handle(KeyEvent{Key::D, false}); // the late up changes nothing
    input.endFrame();
    EXPECT_FALSE(input.keyReleasedThisFrame(Key::D));
    EXPECT_TRUE(input.pointers().empty());
}

TEST(InputTest, LeftStickPointsUpAndIsAtMostOneLong) {
    Input input;
    input.handle(GamepadAxisEvent{GamepadAxis::LeftY, -0.5f}); // pushed forward: SDL reports -y
    EXPECT_EQ(input.leftStick(), Vec2(0.0f, 0.5f));
    input.handle(GamepadAxisEvent{GamepadAxis::LeftX, 1.0f});
    input.handle(GamepadAxisEvent{GamepadAxis::LeftY, 1.0f});
    // Both axes at full deflection would give a length of about 1.41, which is shortened to 1 so
    // that diagonals are no faster.
    EXPECT_NEAR(glm::length(input.leftStick()), 1.0f, 1e-6f);
    // A single axis is limited as well: 7 is stored as 1.
    input.handle(GamepadAxisEvent{GamepadAxis::LeftX, 7.0f});
    EXPECT_EQ(input.axis(GamepadAxis::LeftX), 1.0f);
}

TEST(InputTest, MalformedEventsAreRefusedWithAnErrorAndChangeNothing) {
    LogCapture log;
    Input input;
    // A valid size goes first, so that the refused one below has something it must leave
    // unchanged.
    input.handle(WindowSizeEvent{800, 600});
    input.handle(KeyEvent{Key::Count, true});
    input.handle(WindowSizeEvent{0, 600});
    // One coordinate that is not a number is enough to refuse the whole event.
    input.handle(PointerEvent{1, Phase::Down, Vec2(NAN, 3)});
    EXPECT_EQ(input.windowSize(), Vec2(800, 600));
    EXPECT_TRUE(input.pointers().empty());
    // Asking about the invalid key must also give a plain false.
    EXPECT_FALSE(input.keyHeld(Key::Count));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Input: ignored a key event without a valid key"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Input: ignored a window size of 0x600"));
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Input: ignored a pointer event at a position that is not a number"));
}

// Records in Update and LateUpdate whether it saw Space pressed this frame.
class SpaceWatcher : public Component {
    KA_COMPONENT(SpaceWatcher)
public:
    std::vector<bool> inUpdate;
    std::vector<bool> inLateUpdate;
    // Reading in both callbacks shows that an edge lasts for the whole frame and is not cleared
    // between Update and LateUpdate.
    void Update() override { inUpdate.push_back(Input::current().keyPressedThisFrame(Key::Space)); }
    void LateUpdate() override { inLateUpdate.push_back(Input::current().keyPressedThisFrame(Key::Space)); }
};

TEST(InputTest, TheEngineClearsEdgesWhenTheFrameEnds) {
    Engine engine;
    auto* watcher = GameObject::create("watcher")->addComponent<SpaceWatcher>();
    // The first frame runs before the key event and records false, which proves that the watcher
    // was already running.
    engine.tick(1.0f / 60.0f);
    Input::current().handle(KeyEvent{Key::Space, true});
    engine.runFrames(2);
    // The event arrives between frames, so the second frame sees the press and the third does not,
    // although the key is still held.
    EXPECT_EQ(watcher->inUpdate, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(watcher->inLateUpdate, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Input::current().keyHeld(Key::Space));
}

} // namespace
