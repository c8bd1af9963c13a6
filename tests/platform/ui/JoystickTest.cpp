/*
 * Feeds window, pointer, key and gamepad events into Input, ticks a frame and reads the joystick's
 * direction, visibility and base position. The fixture announces a window size and runs one frame
 * first, so each test begins with a joystick ready to take presses. Input stays held until the
 * opposite event is sent, and several tests rely on that to have sources compete: an override
 * beats a pointer, a pointer beats keys, and keys beat the stick. A second component reads the
 * direction early in the frame, to show that the result does not hang on update order.
 */
#include "platform/ui/Joystick.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

using Phase = PointerEvent::Phase;

constexpr float kWidth = 1000.0f;
constexpr float kHeight = 800.0f;
// Comes to 120 pixels. Drags are given as multiples of it, so it has to follow the joystick's own
// default if that changes.
constexpr float kRadius = 0.15f * kHeight; // the default radius on this window, pixels
const Vec2 kLeftPoint(200.0f, 500.0f);

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Reads the joystick in its Update; made before the joystick, so it runs first in every frame.
class DirectionReader : public Component {
    KA_COMPONENT(DirectionReader)
public:
    Joystick* joystick = nullptr;
    Vec2 seen{0.0f};
    void Update() override {
        if (joystick != nullptr) {
            seen = joystick->Direction();
        }
    }
};

class JoystickTest : public ::testing::Test {
protected:
    Engine engine;
    // Has to come after engine, since this asks for the current Input and keeps a reference to it.
    Input& input = Input::current();
    // Keep this above joystick: members are built in declaration order, which gives the reader its
    // earlier place in the frame.
    DirectionReader* reader = GameObject::create("reader")->addComponent<DirectionReader>();
    Joystick* joystick = GameObject::create("joystick")->addComponent<Joystick>();

    JoystickTest() {
        // Sent before anything else, because a press does not start the joystick while the window
        // size is unknown.
        input.handle(WindowSizeEvent{static_cast<int>(kWidth), static_cast<int>(kHeight)});
        reader->joystick = joystick;
        frame();
    }

    void frame() { engine.tick(1.0f / 60.0f); }
    void pointer(PointerId id, Phase phase, Vec2 at) { input.handle(PointerEvent{id, phase, at}); }
    void keys(const std::vector<Key>& held, bool down = true) {
        for (Key key : held) {
            input.handle(KeyEvent{key, down});
        }
    }
};

TEST_F(JoystickTest, DragFromWhereThePressBeganGivesTheDirection) {
    struct Case {
        Vec2 drag; // window pixels, y down
        Vec2 direction;
        const char* what;
    };
    const float diagonal = 0.70710678f;
    // With a radius of 120, a drag of 60 pixels gives 0.5, one of 240 clamps to 1, and one of 6
    // counts as nothing. Window y points down and the direction's y points up, so a drag of -60 in
    // y gives +0.5.
    for (const Case& c : std::vector<Case>{
             {{0.5f * kRadius, 0}, {0.5f, 0}, "half the radius to the right"},
             {{2.0f * kRadius, 0}, {1, 0}, "beyond the radius clamps to full"},
             {{0, -0.5f * kRadius}, {0, 0.5f}, "up the screen is up"},
             {{-3.0f * kRadius, 3.0f * kRadius}, {-diagonal, -diagonal}, "a far diagonal is one long"},
             {{0.05f * kRadius, 0}, {0, 0}, "inside the dead zone"},
         }) {
        // The press gets a frame of its own, to show that the base appears under the finger while
        // the direction is still zero.
        pointer(1, Phase::Down, kLeftPoint);
        frame();
        EXPECT_TRUE(joystick->isVisible()) << c.what;
        EXPECT_EQ(joystick->basePosition(), kLeftPoint) << c.what;
        expectNear(joystick->Direction(), Vec2(0.0f), c.what);

        // The far diagonal ends at (-160, 860), outside the window, and the drag still counts
        // there.
        pointer(1, Phase::Move, kLeftPoint + c.drag);
        frame();
        expectNear(joystick->Direction(), c.direction, c.what);
        // The knob stays within the radius even when the finger is farther out.
        EXPECT_LE(glm::distance(joystick->knobPosition(), kLeftPoint), kRadius + 1e-3f) << c.what;

        pointer(1, Phase::Up, kLeftPoint + c.drag);
        frame();
        EXPECT_FALSE(joystick->isVisible()) << c.what;
        expectNear(joystick->Direction(), Vec2(0.0f), "release zeroes it");
    }
}

TEST_F(JoystickTest, ReadersGetThisFramesDirectionWhateverTheComponentOrder) {
    pointer(1, Phase::Down, kLeftPoint);
    // The press and the move arrive in the same frame, so the reader has to see the result of both
    // at once.
    pointer(1, Phase::Move, kLeftPoint + Vec2(kRadius, 0));
    frame();
    // A direction worked out only in the joystick's own Update would reach this reader one frame
    // late.
    expectNear(reader->seen, Vec2(1, 0), "the reader ran before the joystick's Update");
    pointer(1, Phase::Up, kLeftPoint);
    frame();
    expectNear(reader->seen, Vec2(0, 0), "and sees the release in the same frame");
}

TEST_F(JoystickTest, PressesOnTheRightOrOnAControlDoNotStartIt) {
    bool buttonShown = true;
    const Vec2 button(100.0f, 100.0f);
    joystick->isOverUi = [&](Vec2 at) { return buttonShown && glm::distance(at, button) < 50.0f; };
    struct Case {
        Vec2 at;
        const char* what;
    };
    // The window is 1000 wide, so x = 500 is the first point of the right half.
    for (const Case& c : std::vector<Case>{{{700, 400}, "right half"},
                                           {{0.5f * kWidth, 400}, "the middle belongs to the right"},
                                           {button, "over a control"}}) {
        pointer(1, Phase::Down, c.at);
        frame();
        buttonShown = false; // the control hides while the finger stays down
        // From the middle this drag leads to x = 380, in the left half. A press is judged where
        // and when it begins, so neither this nor the hidden control may start the joystick now.
        pointer(1, Phase::Move, c.at + Vec2(-kRadius, 0));
        frame();
        EXPECT_FALSE(joystick->isVisible()) << c.what;
        expectNear(joystick->Direction(), Vec2(0.0f), c.what);
        pointer(1, Phase::Up, c.at);
        frame();
        // The next case needs the control shown again when its press begins.
        buttonShown = true;
    }
}

TEST_F(JoystickTest, ASecondFingerNeverTakesItOver) {
    pointer(1, Phase::Down, kLeftPoint);
    pointer(2, Phase::Down, kLeftPoint + Vec2(50, 0));
    frame();
    // Finger 2 moves up and finger 1 to the right, so the direction tells which of them is in
    // charge.
    pointer(2, Phase::Move, kLeftPoint + Vec2(50, -kRadius));
    pointer(1, Phase::Move, kLeftPoint + Vec2(kRadius, 0));
    frame();
    expectNear(joystick->Direction(), Vec2(1, 0), "the first finger drives it");

    pointer(1, Phase::Up, kLeftPoint);
    frame();
    EXPECT_FALSE(joystick->isVisible()) << "the finger still down began while the first drove it";
    pointer(2, Phase::Up, kLeftPoint);
    // Finger 2 is lifted first, so this is a new press with no other pointer down; here the mouse
    // stands in for a finger.
    pointer(kMousePointerId, Phase::Down, Vec2(300, 300));
    frame();
    EXPECT_TRUE(joystick->isVisible());
    EXPECT_EQ(joystick->basePosition(), Vec2(300, 300)) << "a new press places the base afresh";
}

TEST_F(JoystickTest, KeysGiveUnitDirectionsWhenNoPointerDrivesIt) {
    struct Case {
        std::vector<Key> held;
        Vec2 direction;
    };
    const float diagonal = 0.70710678f;
    // Two keys at right angles give a vector of length one, not (1, 1). Two keys for the same
    // direction count once, and opposite keys cancel out.
    for (const Case& c : std::vector<Case>{{{Key::W, Key::D}, {diagonal, diagonal}},
                                           {{Key::Down, Key::Left}, {-diagonal, -diagonal}},
                                           {{Key::Up}, {0, 1}},
                                           {{Key::A, Key::Left}, {-1, 0}},
                                           {{Key::W, Key::S}, {0, 0}}}) {
        keys(c.held);
        frame();
        expectNear(joystick->Direction(), c.direction, "keys");
        keys(c.held, false);
        frame();
        expectNear(joystick->Direction(), Vec2(0.0f), "keys up");
    }
}

TEST_F(JoystickTest, APointerWinsOverKeysAndKeysOverTheStick) {
    input.handle(GamepadAxisEvent{GamepadAxis::LeftX, 0.1f});
    frame();
    expectNear(joystick->Direction(), Vec2(0.0f), "a drifting stick is ignored");

    // Above the dead zone the stick's value comes through unchanged, 0.6 and not a rescaled
    // figure.
    input.handle(GamepadAxisEvent{GamepadAxis::LeftX, 0.6f});
    frame();
    expectNear(joystick->Direction(), Vec2(0.6f, 0), "stick");

    // From here on each earlier input stays held, so a new source has to win over it and does not
    // merely replace it.
    keys({Key::W});
    frame();
    expectNear(joystick->Direction(), Vec2(0, 1), "keys");

    pointer(1, Phase::Down, kLeftPoint);
    pointer(1, Phase::Move, kLeftPoint + Vec2(-kRadius, 0));
    frame();
    expectNear(joystick->Direction(), Vec2(-1, 0), "pointer");
}

TEST_F(JoystickTest, AnOverrideWinsUntilCleared) {
    LogCapture log;
    // The key stays held throughout, so there is an input to return to once the override is
    // cleared.
    keys({Key::D});
    joystick->setDirection(Vec2(0, 3));
    frame();
    expectNear(reader->seen, Vec2(0, 1), "the override, shortened to one");
    // NaN cannot be shortened to a valid direction, so the call is refused as a whole and the
    // earlier override stays.
    joystick->setDirection(Vec2(NAN, 0));
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Joystick: refused an override direction that is not a number"));
    expectNear(joystick->Direction(), Vec2(0, 1), "the refused override changed nothing");

    joystick->clearOverride();
    EXPECT_FALSE(joystick->hasOverride());
    // No frame runs in between: the direction falls back to the held key at once.
    expectNear(joystick->Direction(), Vec2(1, 0), "the player's input again");
}

TEST_F(JoystickTest, InactiveItReportsNothingAndIgnoresPressesHeldOverItsReturn) {
    pointer(1, Phase::Down, kLeftPoint);
    pointer(1, Phase::Move, kLeftPoint + Vec2(kRadius, 0));
    frame();
    joystick->gameObject().setActive(false);
    // Still no frame since the object was switched off, so hiding takes effect immediately,
    // although finger 1 is held down.
    EXPECT_FALSE(joystick->isVisible());
    expectNear(joystick->Direction(), Vec2(0.0f), "hidden");

    pointer(2, Phase::Down, kLeftPoint);
    frame();
    joystick->gameObject().setActive(true);
    // Finger 2 went down while the joystick was inactive, so its move after the return must not
    // count as a drag.
    pointer(2, Phase::Move, kLeftPoint + Vec2(0, -kRadius));
    frame();
    EXPECT_FALSE(joystick->isVisible()) << "those presses began on whatever was shown before";
    expectNear(joystick->Direction(), Vec2(0.0f), "shown again");
}

TEST_F(JoystickTest, WithoutAWindowSizeNoPressStartsIt) {
    // Made after the fixture's engine, and the calls below that name no engine work on this one.
    Engine other; // its own Input has heard of no window yet
    Joystick* fresh = GameObject::create("joystick")->addComponent<Joystick>();
    other.tick(1.0f / 60.0f);
    // This point starts the joystick in the other tests, so the unknown window size is the one
    // thing that stops it here.
    Input::current().handle(PointerEvent{1, Phase::Down, kLeftPoint});
    other.tick(1.0f / 60.0f);
    EXPECT_FALSE(fresh->isVisible());
}

} // namespace
