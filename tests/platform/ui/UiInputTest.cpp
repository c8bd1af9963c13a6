/*
 * Sends pointer, key and gamepad events through Input and checks how buttons, a slider, a scroll
 * frame and a joystick respond. A test hands over events, calls frame() so the widgets act on
 * them, then reads widget state or the click count. Event positions count y down from the window's
 * top while widgets are placed with y up, so in this 500 high window an event at y 350 is at UI y
 * 150. A press belongs to the widget it went down on until its up event, even when the pointer
 * leaves that widget.
 */
#include "platform/ui/UiInput.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonHotkey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

using Phase = PointerEvent::Phase;

constexpr int kWidth = 1000;
constexpr int kHeight = 500;

// A pixel canvas with a button whose rectangle spans window x 100..300 and window y 300..400 (the
// UI counts y upward: 100..200).
class UiInputTest : public ::testing::Test {
protected:
    // Screen and Input each get the window size and have to agree, or widget rectangles and event
    // positions would be measured against different windows. Constant pixel size makes a canvas
    // unit one pixel, so the numbers in the tests compare directly. The closing frame lets the new
    // scene tick once before a test sends its first event.
    UiInputTest() {
        Screen::current().setSize({kWidth, kHeight});
        input.handle(WindowSizeEvent{kWidth, kHeight});
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        button = widget<Button>(canvas->transform(), {100.0f, 100.0f}, {200.0f, 100.0f});
        button->onClick.addListener([this] { ++clicks; });
        slider = widget<Slider>(canvas->transform(), {600.0f, 100.0f}, {200.0f, 50.0f});
        UiInput::current();
        frame();
    }

    // The position is the lower-left corner in UI coordinates. The slider made with it spans x
    // 600..800 and UI y 100..150, which is window y 350..400.
    template <typename T>
    T* widget(Transform& parent, Vec2 position, Vec2 size) {
        GameObject* object = GameObject::create("Widget", &parent);
        object->addComponent<RectTransform>()->place(Vec2(0.0f), position, size);
        object->addComponent<Image>();
        return object->addComponent<T>();
    }

    void frame() { engine.tick(1.0f / 60.0f); }
    // The id tells fingers apart; the joystick test passes 2 to make its second press a different
    // finger.
    void pointer(Phase phase, Vec2 at, PointerId id = 1) { input.handle(PointerEvent{id, phase, at}); }

    Engine engine;
    // Members are initialised in declaration order, so the engine above is constructed before the
    // current Input is asked for.
    Input& input = Input::current();
    Button* button = nullptr;
    Slider* slider = nullptr;
    int clicks = 0;
};

// The first point is the button's centre, UI (200, 150). The second is at the same height in the
// gap between the button, which ends at x 300, and the slider, which starts at 600.
const Vec2 kOnButton(200.0f, 350.0f);
const Vec2 kOffButton(500.0f, 350.0f);

TEST_F(UiInputTest, ButtonsClickOnlyWhenThePressBeginsAndEndsOnThem) {
    struct Step {
        Phase phase;
        Vec2 at;
        // False leaves the event to be handled in the same frame as the next one, so a tap has to
        // be recognised although the pointer is already up when the frame runs.
        bool frameAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"press and release", {{Phase::Down, kOnButton, true}, {Phase::Up, kOnButton, true}}, 1},
        {"a tap between two frames", {{Phase::Down, kOnButton, false}, {Phase::Up, kOnButton, true}}, 1},
        {"slides off before release",
         {{Phase::Down, kOnButton, true}, {Phase::Move, kOffButton, true}, {Phase::Up, kOffButton, true}},
         0},
        {"slides off and back",
         {{Phase::Down, kOnButton, true},
          {Phase::Move, kOffButton, true},
          {Phase::Move, kOnButton, true},
          {Phase::Up, kOnButton, true}},
         1},
        {"begins elsewhere",
         {{Phase::Down, kOffButton, true}, {Phase::Move, kOnButton, true}, {Phase::Up, kOnButton, true}},
         0},
    };
    for (const Case& c : cases) {
        // The cases share one button, so the count is reset here, and the checks after the steps
        // make sure no press leaks into the next case.
        clicks = 0;
        for (const Step& step : c.steps) {
            pointer(step.phase, step.at);
            if (step.frameAfter) {
                frame();
            }
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_FALSE(button->isPressed()) << c.name;
        EXPECT_EQ(UiInput::current().activePresses(), 0) << c.name;
    }
}

// Leaving the button clears its pressed look but does not end the press: coming back shows it
// again without a new down event.
TEST_F(UiInputTest, AButtonShowsPressedOnlyWhileThePointerHoldsItAndIsOverIt) {
    pointer(Phase::Down, kOnButton);
    frame();
    EXPECT_TRUE(button->isPressed());
    pointer(Phase::Move, kOffButton);
    frame();
    EXPECT_FALSE(button->isPressed());
    pointer(Phase::Move, kOnButton);
    frame();
    EXPECT_TRUE(button->isPressed());
}

TEST_F(UiInputTest, ASliderFollowsTheFingerThatHoldsIt) {
    // The slider starts at x 600 and is 200 wide, so 650 is 50 / 200 = 0.25 along. Moving to 900
    // would give 1.5, which is held at 1.
    pointer(Phase::Down, {650.0f, 375.0f});
    frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    pointer(Phase::Move, {900.0f, 10.0f}); // off the slider: it keeps following, limited to its range
    frame();
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    pointer(Phase::Up, {900.0f, 10.0f});
    frame();
    EXPECT_FALSE(slider->isPressed());
}

TEST_F(UiInputTest, ADragMovesAScrollFramesListNoFurtherThanItsEnds) {
    // A frame 200 high (window y 50..250) over a list of five rows 100 high, the first at its top.
    GameObject* canvas = &button->transform().parent()->gameObject();
    ScrollRect* scroll = widget<ScrollRect>(canvas->transform(), {350.0f, 250.0f}, {100.0f, 200.0f});
    GameObject* list = GameObject::create("List", &scroll->transform());
    list->addComponent<RectTransform>()->place(Vec2(0.0f), Vec2(0.0f), {100.0f, 200.0f});
    for (int i = 0; i < 5; ++i) {
        GameObject* row = GameObject::create("Row", &list->transform());
        // Row bottoms run from 100 down to -300, so the rows reach far below the list's own 200
        // high rectangle. The scroll limits therefore have to come from the rows: 500 of rows in a
        // 200 high frame leaves 300 to travel.
        row->addComponent<RectTransform>()->place(Vec2(0.0f), {0.0f, 100.0f - 100.0f * i}, {100.0f, 100.0f});
    }
    scroll->content = list->getComponent<RectTransform>();
    const auto listY = [list] { return list->transform().localPosition().y; };

    // The press goes down at window y 150. Moving to 50 is 100 up; -400 would be 550 up and is
    // held at 300; 490 is below the start and is held at 0.
    pointer(Phase::Down, {400.0f, 150.0f});
    frame();
    EXPECT_TRUE(scroll->isPressed());
    pointer(Phase::Move, {400.0f, 50.0f});
    frame();
    EXPECT_FLOAT_EQ(listY(), 100.0f) << "follows the finger up";
    pointer(Phase::Move, {400.0f, -400.0f});
    frame();
    EXPECT_FLOAT_EQ(listY(), 300.0f) << "stops with the last row at the frame's bottom";
    pointer(Phase::Move, {400.0f, 490.0f});
    frame();
    EXPECT_FLOAT_EQ(listY(), 0.0f) << "stops with the first row at the frame's top";
    pointer(Phase::Up, {400.0f, 490.0f});
    frame();
    EXPECT_FALSE(scroll->isPressed());
    EXPECT_EQ(UiInput::current().activePresses(), 0);
    EXPECT_EQ(clicks, 0);

    // A new press starts from where it goes down, not where the last one ended.
    pointer(Phase::Down, {400.0f, 200.0f});
    // The last press ended at y 490. Measured from there, this one would look like a drag of 290
    // up and move the list.
    frame();
    EXPECT_FLOAT_EQ(listY(), 0.0f);
    pointer(Phase::Up, {400.0f, 200.0f});
    frame();
}

TEST_F(UiInputTest, AFingerOnAControlNeverStartsTheJoystick) {
    Joystick* joystick = GameObject::create("Joystick")->addComponent<Joystick>();
    frame();
    pointer(Phase::Down, kOnButton);
    frame();
    // This ends at x 260, still on the button, so the drag stays with the control throughout.
    pointer(Phase::Move, kOnButton + Vec2(60.0f, 0.0f));
    frame();
    EXPECT_FALSE(joystick->isVisible());
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
    pointer(Phase::Up, kOnButton);
    frame();

    pointer(Phase::Down, {100.0f, 100.0f}, 2); // left half, away from every control
    frame();
    EXPECT_TRUE(joystick->isVisible());
}

// The hotkey is left at its defaults, under which both Space and the gamepad's south button click.
// Space is released before the gamepad press, so that one counts as a new press and brings the
// clicks to 2.
TEST_F(UiInputTest, TheSkillKeysClickTheirButtonOncePerPress) {
    button->gameObject().addComponent<ButtonHotkey>();
    frame();
    input.handle(KeyEvent{Key::Space, true});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->isPressed());
    input.handle(KeyEvent{Key::Space, true}); // auto-repeat
    frame();
    EXPECT_EQ(clicks, 1);
    input.handle(KeyEvent{Key::Space, false});
    frame();
    EXPECT_FALSE(button->isPressed());
    input.handle(GamepadButtonEvent{GamepadButton::South, true});
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, AKeyThatOpensAPanelDoesNotAlsoPressThePanelsButton) {
    // Escape on the pause button opens a panel whose resume button answers to Escape too.
    GameObject* panel = GameObject::create("Panel");
    panel->setActive(false);
    Button* resume = panel->addComponent<Button>();
    int resumes = 0;
    resume->onClick.addListener([&resumes] { ++resumes; });
    panel->addComponent<ButtonHotkey>()->key = Key::Escape;
    button->gameObject().addComponent<ButtonHotkey>()->key = Key::Escape;
    // The listener activates the panel while Escape is being handled, so the panel's own hotkey
    // wakes up with the key already down and must not take that as its press.
    button->onClick.addListener([panel] { panel->setActive(true); });
    frame();
    input.handle(KeyEvent{Key::Escape, true});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(resumes, 0) << "the press belonged to the button that opened the panel";
    // Without this release the next down event would be an auto-repeat of a held key, not a new
    // press.
    input.handle(KeyEvent{Key::Escape, false});
    frame();
    input.handle(KeyEvent{Key::Escape, true});
    frame();
    EXPECT_EQ(resumes, 1) << "the next press is the panel's";
}

} // namespace
