/*
 * Drives one button that carries both an icon toggle and a drop-down, and checks that a tap moves
 * the two in step. The drop-down is registered on the button's click here, while the toggle reacts
 * to taps without a listener being added for it. The last part changes the toggle from code, where
 * state and icons are updated by two separate calls.
 */
#include "ui/menus/ToggleCustom1.h"

#include "MenuTestScene.h"
#include "ui/menus/UI_Setting.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The lobby's settings button: a ToggleCustom1 that shows a gear or a cross, and the UI_Setting that
// opens and closes the drop-down, on one button.
TEST(ToggleCustom1Test, ATapFlipsTheIconAndTheDropDownTogether) {
    menus_test::MenuTestScene scene;
    Button* face = scene.button("Settings", scene.canvas->transform(), {100.0f, 100.0f});
    GameObject* gear = GameObject::create("Gear", &face->transform());
    GameObject* cross = GameObject::create("Cross", &face->transform());
    GameObject* drop = scene.panel("Drop");
    drop->setActive(false);
    auto* icon = face->gameObject().addComponent<ka::ToggleCustom1>();
    icon->btnOn = gear;
    icon->btnOff = cross;
    std::vector<bool> passed;
    icon->onClick.addListener([&passed](bool on) { passed.push_back(on); });
    auto* setting = face->gameObject().addComponent<ka::UI_Setting>();
    setting->dropObject = drop;
    face->onClick.addListener(*setting, &ka::UI_Setting::OnSlideSetting);
    scene.engine.runFrames(1);
    EXPECT_TRUE(gear->activeSelf());
    EXPECT_FALSE(cross->activeSelf()) << "a new toggle is on and shows it before its first frame";

    ASSERT_TRUE(scene.tap(*face));
    EXPECT_FALSE(icon->isOn);
    // The listener receives the state after the tap, not before it: the toggle starts on, so the
    // first tap passes false and the second passes true.
    EXPECT_EQ(passed, std::vector<bool>{false});
    EXPECT_FALSE(gear->activeSelf());
    EXPECT_TRUE(cross->activeSelf());
    EXPECT_TRUE(drop->activeSelf());

    ASSERT_TRUE(scene.tap(*face));
    EXPECT_EQ(passed, (std::vector<bool>{false, true}));
    EXPECT_TRUE(gear->activeSelf());
    EXPECT_FALSE(drop->activeSelf());

    // Two taps have brought the toggle back to on, so false is a real change of state.
    icon->SetOnOff(false);
    EXPECT_TRUE(gear->activeSelf()) << "SetOnOff leaves the icons until UpdateState";
    icon->UpdateState();
    EXPECT_TRUE(cross->activeSelf());
}

} // namespace
