/*
 * Calls buttons, sliders, toggles and images directly through their methods, with no pointer
 * events in between. Each test creates an Engine first and builds its objects after it. Listeners
 * record what they receive in local lists or counters, so a test can compare the exact sequence of
 * notifications and notice one that should have stayed silent. Out-of-range numbers and NaN are
 * passed in as well, and must come out as a value within the range.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A listener target that is itself a component, so it can be copied along with its object and
// destroyed on its own. A lambda holding a pointer would keep calling the original.
class ClickCounter : public Component {
    KA_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST(WidgetTest, ButtonCallsListenersInOrderOnlyWhenInteractable) {
    Engine engine;
    Button* button = GameObject::create("button")->addComponent<Button>();
    std::vector<std::string> calls;
    button->onClick.addListener([&] { calls.push_back("first"); });
    // The returned id is what removeListener takes; it works once, and a second removal with the
    // same id reports false.
    const int second = button->onClick.addListener([&] { calls.push_back("second"); });
    button->onClick.addListener([&] { calls.push_back("third"); });
    EXPECT_TRUE(button->click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    EXPECT_TRUE(button->onClick.removeListener(second));
    EXPECT_FALSE(button->onClick.removeListener(second));
    // Cleared so that the final comparison also proves the refused clicks called nobody: only the
    // last click may add entries.
    calls.clear();
    button->interactable = false;
    EXPECT_FALSE(button->click());
    button->setPressed(true);
    EXPECT_FALSE(button->isPressed());
    button->interactable = true;
    button->gameObject().setActive(false);
    EXPECT_FALSE(button->click()) << "a hidden button cannot be clicked";
    button->gameObject().setActive(true);
    EXPECT_TRUE(button->click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(WidgetTest, BoundListenersFollowCopiesAndDieWithTheirTarget) {
    Engine engine;
    GameObject* item = GameObject::create("item");
    ClickCounter* counter = item->addComponent<ClickCounter>();
    GameObject* buttonObject = GameObject::create("button", &item->transform());
    // The target sits on the parent and the button on its child. Copying the parent copies both,
    // and the binding in the copy has to point to the copied counter.
    buttonObject->addComponent<Button>()->onClick.addListener(*counter, &ClickCounter::OnClick);

    GameObject* copy = GameObject::instantiate(*item);
    copy->getComponentInChildren<Button>()->click();
    EXPECT_EQ(copy->getComponent<ClickCounter>()->clicks, 1) << "the copy's button calls the copy";
    EXPECT_EQ(counter->clicks, 0);

    Button* original = buttonObject->getComponent<Button>();
    GameObject::destroy(counter);
    // The tick lets the destruction take effect before the click; no time needs to pass for it.
    engine.tick(0.0f);
    EXPECT_TRUE(original->click()) << "a listener whose target is gone is skipped, not a crash";
}

TEST(WidgetTest, SliderClampsAndReportsOnlyChanges) {
    Engine engine;
    GameObject* object = GameObject::create("slider");
    object->addComponent<RectTransform>()->place({0.0f, 0.0f}, {100.0f, 0.0f}, {400.0f, 40.0f});
    Slider* slider = object->addComponent<Slider>();
    slider->fillImage = GameObject::create("fill", &object->transform())->addComponent<Image>();
    std::vector<float> reported;
    slider->onValueChanged.addListener([&](float v) { reported.push_back(v); });

    // The five calls report three times: 0.25 once since the repeat changes nothing, 7 as 1, and
    // NaN as 0. The last call sets 0.5 without telling listeners.
    slider->setValue(0.25f);
    slider->setValue(0.25f);
    slider->setValue(7.0f); // above the range: shown full
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(slider->fillImage->fillAmount(), 0.5f) << "the bar shows the value";

    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    // The slider spans x 100..500, so 200 is a quarter along and gives 2.5 of 10. Rounded to 3,
    // its normalised value is 0.3, not the 0.25 the pointer was at.
    EXPECT_TRUE(slider->dragTo({200.0f, 20.0f}, Screen::current().metrics())); // a quarter along
    EXPECT_EQ(slider->value(), 3.0f) << "2.5 snaps to a whole number";
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST(WidgetTest, ToggleFlipsAndShowsItsMark) {
    Engine engine;
    GameObject* object = GameObject::create("toggle");
    Image* mark = GameObject::create("check", &object->transform())->addComponent<Image>();
    Toggle* toggle = object->addComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> reported;
    toggle->onValueChanged.addListener([&](bool on) { reported.push_back(on); });

    // Sets a known starting state, mark hidden, without adding to the reported list.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->enabled());
    EXPECT_TRUE(toggle->click());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    // Already on after the click, so this reports nothing; the list holds true from the click and
    // false from the next line.
    toggle->setIsOn(true);
    toggle->setIsOn(false);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST(WidgetTest, ImageFillStaysBetweenZeroAndOne) {
    Engine engine;
    Image* image = GameObject::create("overlay")->addComponent<Image>();
    EXPECT_EQ(image->fillAmount(), 1.0f);
    // Each pair is the input and the expected amount. NaN needs its own case because comparisons
    // with it are false, so a plain clamp can let it through.
    const float cases[][2] = {{0.75f, 0.75f}, {-2.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        image->setFillAmount(c[0]);
        EXPECT_EQ(image->fillAmount(), c[1]) << c[0];
    }
    image->sprite = Sprite::solid("Ninja", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(image->spriteName(), "Ninja");
}

} // namespace
