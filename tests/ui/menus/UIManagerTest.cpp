/*
 * Checks how a tapped button swaps panels: without an animation the switch is immediate, with one
 * the new panel appears at once and the old one goes when the animation's time is over. The
 * fixture's constructor builds the manager, the tagged panels and the buttons, and the tests then
 * tap, let time pass and compare the panels' active flags in the order Home, Rank, Skins. A
 * pending hide runs on real time, and a later switch back to that panel cancels it.
 */
#include "ui/menus/UIManager.h"

#include "MenuTestScene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "ui/menus/ButtonIdentify.h"
#include "ui/menus/UI_Animation.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::UIID;

namespace {

// Three panels, Home, Rank and ChooseSkin (this one built inactive), each with a button that opens
// one of the others; the Home and Rank buttons play an animation of 0.5 s before switching.
class UIManagerTest : public ::testing::Test, protected menus_test::MenuTestScene {
protected:
    UIManagerTest() {
        GameObject::create("UIManager")->addComponent<ka::UIManager>();
        home = tagged("Home", UIID::Home);
        rank = tagged("Rank", UIID::Rank);
        skins = tagged("Skins", UIID::ChooseSkin);
        skins->setActive(false);
        toRank = opener(*home, "ToRank", UIID::Rank, {100.0f, 100.0f}, 0.5f);
        toSkins = opener(*home, "ToSkins", UIID::ChooseSkin, {300.0f, 100.0f}, 0.0f);
        toHome = opener(*rank, "ToHome", UIID::Home, {500.0f, 100.0f}, 0.5f);
        nowhere = opener(*skins, "Nowhere", UIID::None, {700.0f, 100.0f}, 0.0f);
        // Only Skins was switched off by hand. Once this frame has run, the panels stand at {true,
        // false, false}, which is where the tests start.
        engine.runFrames(1);
    }

    GameObject* tagged(const char* name, UIID id) {
        GameObject* object = panel(name);
        ka::UIIdentify* tag = object->addComponent<ka::UIIdentify>();
        tag->id = id;
        // The id is the link between a button and its panel: a button opens the panel whose tag
        // carries the same value as its BtnFunction.
        tag->panel = object;
        return object;
    }
    // A button opening `target`, after an animation of `animate` seconds when that is not 0.
    ka::ButtonIdentify* opener(GameObject& parent, const char* name, UIID target, Vec2 position,
                               float animate) {
        Button* made = button(name, parent.transform(), position);
        ka::ButtonIdentify* identify = made->gameObject().addComponent<ka::ButtonIdentify>();
        identify->BtnFunction = target;
        // With 0 the button gets no UI_Animation and isUseAnim is left alone, which gives the
        // immediate switch. Otherwise both anim and isUseAnim are set.
        if (animate > 0.0f) {
            auto* animation = made->gameObject().addComponent<ka::UI_Animation>();
            // Only the direction, the offset of 20 units and the duration are given. Easing, delay
            // and rest position keep their defaults.
            animation->anims.push_back({&made->transform(), {true, Vec3(0.0f, 20.0f, 0.0f), animate}});
            identify->anim = animation;
            identify->isUseAnim = true;
        }
        return identify;
    }
    std::vector<bool> shown() const { return {home->activeSelf(), rank->activeSelf(), skins->activeSelf()}; }

    GameObject* home = nullptr;
    GameObject* rank = nullptr;
    GameObject* skins = nullptr;
    ka::ButtonIdentify* toRank = nullptr;
    ka::ButtonIdentify* toSkins = nullptr;
    ka::ButtonIdentify* toHome = nullptr;
    ka::ButtonIdentify* nowhere = nullptr;
};

TEST_F(UIManagerTest, StartsOnHomeAndSwitchesAtOnceOnATap) {
    EXPECT_EQ(ka::UIManager::Instance()->listPanel.size(), 3u) << "the inactive panel is collected too";
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    ASSERT_TRUE(tap(*toSkins));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    int extra = 0;
    nowhere->action.addListener([&extra] { ++extra; });
    // The button lies on Skins, which became active only with the tap above, so a frame passes
    // before it is tapped.
    engine.runFrames(1);
    ASSERT_TRUE(tap(*nowhere));
    EXPECT_EQ(extra, 1) << "its own callbacks run";
    // The call returns how many tweens it stopped, so 1 shows that the tap started one on this
    // transform, and also ends it.
    EXPECT_EQ(Tweens::kill(nowhere->transform()), 1) << "it shakes";
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "but it opens nothing";
    ka::UIManager::Instance()->ShowUI(UIID::None);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(UIManagerTest, TheAnimatedSwitchHidesTheOldPanelWhenTheAnimationIsOver) {
    ASSERT_TRUE(tap(*toRank));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false})) << "the new panel at once, the old one still";
    engine.runFor(0.45f);
    EXPECT_TRUE(home->activeSelf());
    // This brings the total to 0.55 s. With the check at 0.45 s it pins the hide to within a tenth
    // of a second around 0.5 s.
    engine.runFor(0.1f);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "hidden 0.5 s later; Skins left alone";
}

TEST_F(UIManagerTest, GoingBackBeforeTheHideIsDueLeavesThePanelShown) {
    ASSERT_TRUE(tap(*toRank));
    engine.runFor(0.2f);
    // At 0.2 s the hide of Home is still 0.3 s away. This tap shows Home again and makes Rank's
    // hide due at about 0.7 s. If the first hide were left running, Home would vanish at 0.5 s,
    // well inside the second that follows.
    ASSERT_TRUE(tap(*toHome));
    engine.runFor(1.0f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}))
        << "the first switch's pending hide of Home was cancelled by the second";
}

TEST_F(UIManagerTest, ThePendingHideRunsOnRealTimeWhileTheGameIsPaused) {
    Time::setTimeScale(0.0f);
    ASSERT_TRUE(tap(*toRank));
    engine.runFrames(40); // 0.67 s of real time, no game time at all
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(toRank->transform().localPosition(), Vec3(0.0f))
        << "the button's animation played and snapped back";
}

} // namespace
