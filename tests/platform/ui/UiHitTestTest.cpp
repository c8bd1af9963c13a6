/*
 * Builds overlapping buttons on one or two canvases and checks which of them a screen point
 * resolves to. The lookup has two stages: the frontmost graphic under the point is found first,
 * and the button is then looked for from that graphic, so a front element that belongs to no
 * button can still hide one behind it. The tests switch active, interactable and raycastTarget
 * between queries without ticking the engine, so each answer has to follow the state of that
 * moment.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// On the default 1920 x 1080 screen a reference-sized canvas maps canvas units one to one to pixels.
class UiHitTestTest : public ::testing::Test {
protected:
    Canvas* makeCanvas(int sortOrder) {
        GameObject* root = GameObject::create("Canvas");
        root->addComponent<RectTransform>();
        Canvas* canvas = root->addComponent<Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }
    // A button with an image at `center`, 200 x 100.
    Button* makeButton(const std::string& name, Transform& parent, const Vec2& center) {
        GameObject* object = GameObject::create(name, &parent);
        // The position given to place() is the lower-left corner, hence half the size is taken
        // off: a centre of (500, 500) spans x 400..600 and y 450..550.
        object->addComponent<RectTransform>()->place({0.0f, 0.0f}, center - Vec2(100.0f, 50.0f),
                                                     {200.0f, 100.0f});
        object->addComponent<Image>();
        return object->addComponent<Button>();
    }

    Engine engine;
};

TEST_F(UiHitTestTest, FrontmostButtonUnderThePointWins) {
    Canvas* canvas = makeCanvas(0);
    Button* back = makeButton("back", canvas->transform(), {500.0f, 500.0f});
    Button* front = makeButton("front", canvas->transform(), {600.0f, 500.0f}); // later sibling: drawn over

    // Back spans x 400..600 and front 500..700, so 450 is on back alone, 550 is on both and 1500
    // is on neither.
    EXPECT_EQ(UiHitTest::findAt({450.0f, 500.0f}), back) << "only the back one is there";
    EXPECT_EQ(UiHitTest::findAt({550.0f, 500.0f}), front) << "the overlap goes to the one drawn last";
    EXPECT_EQ(UiHitTest::findAt({1500.0f, 500.0f}), nullptr);

    // A label in front lets presses through; an inactive front button is not there at all.
    GameObject* label = GameObject::create("label", &canvas->transform());
    label->addComponent<RectTransform>()->stretchToParent();
    label->addComponent<Text>()->setText("Start");
    EXPECT_EQ(UiHitTest::findAt({550.0f, 500.0f}), front);
    front->gameObject().setActive(false);
    EXPECT_EQ(UiHitTest::findAt({550.0f, 500.0f}), back);

    // A press on the button's own child graphic reaches the button.
    GameObject* icon = GameObject::create("icon", &back->transform());
    icon->addComponent<RectTransform>()->sizeDelta = {20.0f, 20.0f};
    icon->addComponent<Image>();
    // The icon itself is the frontmost target; findAt then goes from it to the button that is its
    // parent.
    EXPECT_EQ(UiHitTest::frontmostTargetAt({500.0f, 500.0f}, Screen::current().metrics()),
              icon->getComponent<RectTransform>());
    EXPECT_EQ(UiHitTest::findAt({500.0f, 500.0f}), back);
}

TEST_F(UiHitTestTest, HigherCanvasesAndBlockersShieldWhatIsBehind) {
    Canvas* top = makeCanvas(10);
    Canvas* bottom = makeCanvas(0); // made later, still drawn first
    Button* low = makeButton("low", bottom->transform(), {500.0f, 500.0f});
    Button* high = makeButton("high", top->transform(), {500.0f, 500.0f});
    EXPECT_EQ(UiHitTest::findAt({500.0f, 500.0f}), high);

    high->interactable = false;
    EXPECT_EQ(UiHitTest::findAt({500.0f, 500.0f}), nullptr) << "a disabled button still covers the one below";
    EXPECT_FALSE(UiHitTest::clickAt({500.0f, 500.0f}));

    // With this button gone, the backdrop is the one thing in the top canvas that can stop the
    // press.
    high->gameObject().setActive(false);
    GameObject* shade = GameObject::create("modal background", &top->transform());
    shade->addComponent<RectTransform>()->stretchToParent();
    Image* backdrop = shade->addComponent<Image>();
    EXPECT_EQ(UiHitTest::findAt({500.0f, 500.0f}), nullptr) << "a modal panel's backdrop swallows presses";

    // The backdrop stays active and in front, yet no longer takes part in the lookup, so the point
    // reaches the lower canvas.
    backdrop->raycastTarget = false;
    int clicks = 0;
    low->onClick.addListener([&] { ++clicks; });
    EXPECT_TRUE(UiHitTest::clickAt({500.0f, 500.0f}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
