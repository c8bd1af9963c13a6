/*
 * Plays a pause and a resume through two buttons that call the same swap. The first call stops the
 * time scale, hides the pause button and shows the panel, and the second reverses all three.
 */
#include "ui/menus/UI_Pause.h"

#include "MenuTestScene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(UI_PauseTest, ThePauseButtonStopsTimeAndResumeRestartsIt) {
    menus_test::MenuTestScene scene;
    Button* pauseButton = scene.button("Pause", scene.canvas->transform(), {100.0f, 100.0f});
    GameObject* panel = scene.panel("PausePanel");
    Button* resume = scene.button("Resume", panel->transform(), {400.0f, 300.0f});
    panel->setActive(false);
    // The component sits on the very button it hides. While paused its own object is inactive, yet
    // the Resume button still reaches it, because its listener calls the component directly.
    ka::UI_Pause* pause = pauseButton->gameObject().addComponent<ka::UI_Pause>();
    pause->Defaults = {&pauseButton->gameObject()};
    pause->Targets = {panel};
    // OnSwap belongs to the base class, so the listener is bound through a reference to it. The
    // object behind the reference is still the UI_Pause, and its effect on the time scale remains.
    pauseButton->onClick.addListener(static_cast<ka::UI_Swap&>(*pause), &ka::UI_Swap::OnSwap);
    resume->onClick.addListener(static_cast<ka::UI_Swap&>(*pause), &ka::UI_Swap::OnSwap);
    scene.engine.runFrames(1);

    ASSERT_TRUE(scene.tap(*pauseButton));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(pause->IsDefault);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(pauseButton->gameObject().activeSelf());
    const float before = Time::time();
    scene.engine.runFrames(30);
    EXPECT_EQ(Time::time(), before) << "no game time passes while paused";
    EXPECT_FALSE(scene.tap(*pauseButton)) << "hidden with the running match's controls";

    ASSERT_TRUE(scene.tap(*resume));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(pauseButton->gameObject().activeSelf());
}

} // namespace
