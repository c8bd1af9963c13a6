/*
 * Plays the lobby menus by simulated taps and checks which panels show, what gets stored and
 * whether the texts fit. The fixture owns the data folder and the engine; a test stores the values
 * it needs, opens the lobby and then taps widgets by name. Panels fly in and out, so the tests let
 * the engine run for about half a second after a change before they look at the result. Stored
 * values are read back with a default of -1, which tells a missing entry from a stored 0.
 */
#include "content/ui/LobbyMenus.h"

#include "LobbyTestScene.h"
#include "ScreenLayoutCheck.h"
#include "content/scenes/MainScene.h"
#include "core/LocalDatabase.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiInput.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using ka::content::LobbyMenus;

namespace {

// The real lobby scene over stand-in maps, on a phone-shaped screen.
class LobbyMenusTest : public ::testing::Test {
protected:
    void open(const ScreenMetrics& screen) { lobby_test::openLobby(engine, screen); }
    static GameObject* find(std::string_view name) { return lobby_test::findInLobby(name); }
    // A finger down on the named widget's centre and up a frame later, as a player taps.
    void tap(GameObject& widget) {
        lobby_test::press(engine, widget);
        engine.runFrames(1);
    }
    // An ASSERT can only be used in a function that returns void, and it leaves just this helper:
    // the calling test goes on after a missing widget.
    void tap(std::string_view name) {
        GameObject* widget = find(name);
        ASSERT_NE(widget, nullptr) << name;
        tap(*widget);
    }
    // Whether `widget` lies in the object named `name` or is it.
    static bool isUnder(const Component& widget, std::string_view name) {
        // Climbs from the widget itself to the root, so the widget's own name counts and a widget
        // deep inside a panel is found too.
        for (const Transform* at = &widget.transform(); at != nullptr; at = at->parent()) {
            if (at->gameObject().name() == name) {
                return true;
            }
        }
        return false;
    }
    // The first active back button (each panel has one).
    GameObject* visibleBack() {
        // Home is not in the list because it has no way back. With home alone on show the result
        // is null, so callers must have a panel open before they use it.
        for (const char* panel : {"Leaderboard", "Skins", "Weapons", "Upgrades"}) {
            GameObject* root = find(panel);
            if (root->activeSelf()) {
                return &root->transform().find("BackButton")->gameObject();
            }
        }
        return nullptr;
    }
    // The flags follow the order Home, Leaderboard, Skins, Weapons, Upgrades, and the expected
    // lists in the tests rely on that order.
    std::vector<bool> panelsShown() {
        std::vector<bool> shown;
        for (const char* panel : {"Home", "Leaderboard", "Skins", "Weapons", "Upgrades"}) {
            shown.push_back(find(panel)->activeSelf());
        }
        return shown;
    }

    // Comes before the engine, so it is created first and removed last, and the engine has its
    // folder for its whole life.
    testing_support::TempDataFolder data;
    Engine engine;
};

TEST_F(LobbyMenusTest, EveryHomeButtonOpensItsPanelAndBackReturnsHome) {
    open(ScreenMetrics::full({1280.0f, 720.0f}));
    EXPECT_EQ(panelsShown(), (std::vector<bool>{true, false, false, false, false}));
    struct Case {
        std::string_view button;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {LobbyMenus::kRankButton, {false, true, false, false, false}},
        {LobbyMenus::kSkinsButton, {false, false, true, false, false}},
        {LobbyMenus::kWeaponsButton, {false, false, false, true, false}},
        {LobbyMenus::kUpgradesButton, {false, false, false, false, true}},
    };
    // The cases share one lobby, so each round must end at home again for the next button to be
    // within reach.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tap(c.button);
        // Checked right after the tap, before the flight has had time to finish.
        EXPECT_TRUE(find("Home")->activeSelf()) << "home flies out before it is hidden";
        engine.runFor(0.5f);
        EXPECT_EQ(panelsShown(), c.shown);
        // Nothing of home answers there any more (the leaderboard's list may: it is dragged).
        const Selectable* hit =
            UiHitTest::findAt(find(c.button)->getComponent<RectTransform>()->screenRect().center());
        EXPECT_TRUE(hit == nullptr || !isUnder(*hit, "Home")) << "home's buttons are gone with it";

        if (c.button == LobbyMenus::kUpgradesButton) {
            // The back button answers to Escape too.
            Input::current().handle(KeyEvent{Key::Escape, true});
            // The key is held for one frame before it is let go, so that the frame's update sees
            // it pressed.
            engine.runFrames(1);
            Input::current().handle(KeyEvent{Key::Escape, false});
        } else {
            tap(*visibleBack());
        }
        engine.runFor(0.5f);
        EXPECT_EQ(panelsShown(), (std::vector<bool>{true, false, false, false, false}));
        // Flying out moves the bars. A panel switch that forgot to reset them would leave home
        // active but out of place, which the flags alone don't show.
        EXPECT_EQ(find("TopBar")->transform().localPosition(), Vec3(0.0f))
            << "home's parts are back in place";
        EXPECT_EQ(find("BottomBar")->transform().localPosition(), Vec3(0.0f));
    }
}

TEST_F(LobbyMenusTest, TheSettingsDropDownStoresAndReportsTheMusicSwitch) {
    open(ScreenMetrics::full({720.0f, 1280.0f}));
    GameObject* drop = find(LobbyMenus::kSettingsDrop);
    EXPECT_FALSE(drop->activeSelf());
    tap(LobbyMenus::kSettingsButton);
    EXPECT_TRUE(drop->activeSelf());
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Music", -1), 1)
        << "the switches store their state when first shown";

    // Two switches share the drop-down, so the path goes through MusicSetting first; a search for
    // Switch alone would not say which one is meant.
    tap(drop->transform().find("MusicSetting")->find("Switch")->gameObject());
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Music", -1), 0);
    // The other switch must keep its value, which shows that the tap reached the music setting
    // alone.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Sound", -1), 1);
    std::ifstream log(data.path() / "analytics.jsonl");
    std::vector<std::string> settings;
    // The log holds one JSON object per line. Other events may be in it as well, so only names
    // ending in _setting are kept, each joined with the value of its first parameter.
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["event"].get<std::string>().ends_with("_setting")) {
            settings.push_back(event["event"].get<std::string>() + " " +
                               event["params"][0][1].get<std::string>());
        }
    }
    // Exactly one entry is expected: storing the initial state when the switches first appear must
    // not be reported as a change.
    EXPECT_EQ(settings, std::vector<std::string>{"Music_setting False"});

    tap(LobbyMenus::kSettingsButton);
    EXPECT_FALSE(drop->activeSelf());
}

TEST_F(LobbyMenusTest, EveryPanelReadsOnEveryPhoneScreen) {
    std::unique_ptr<TextRasterizer> fonts = TextRasterizer::create();
    // Without a rasterizer the widths of the texts can't be measured, so the test is skipped
    // instead of failed.
    if (!fonts) {
        GTEST_SKIP() << "no fonts to measure the texts with";
    }
    for (const layout_test::PhoneScreen& phone : layout_test::phoneScreens()) {
        SCOPED_TRACE(phone.name);
        // Each screen gets its own store and engine, so nothing carries over from the one before.
        // The local engine hides the fixture's member of the same name.
        testing_support::TempDataFolder store;
        // Long numbers put the level and gold displays to the test; a new player's short values
        // would fit almost anywhere.
        ka::LocalDatabase::Save("Level", 88);
        ka::LocalDatabase::Save("Gold", 123456);
        Engine engine;
        lobby_test::openLobby(engine, phone.metrics);
        const GameObject& canvas = *find("LobbyCanvas");

        layout_test::expectReadable(canvas, phone.metrics, *fonts, "home");
        const UiRect start = find("StartButton")->getComponent<RectTransform>()->screenRect(phone.metrics);
        // Screen y grows upwards, so a small value is near the bottom: on a screen 1280 high the
        // centre must lie below 320.
        EXPECT_LT(start.center().y, phone.metrics.size.y * 0.25f) << "START is where the thumbs are";

        // The fixture's tap would drive the fixture's engine, so this one presses in the local
        // engine. It also waits 0.6 s, long enough for a panel to arrive before its texts are
        // measured.
        const auto tapHere = [&engine](GameObject& widget) {
            lobby_test::press(engine, widget);
            engine.runFor(0.6f);
        };
        tapHere(*find(LobbyMenus::kSettingsButton));
        layout_test::expectReadable(canvas, phone.metrics, *fonts, "settings open");
        // The second tap closes the drop-down again, so it doesn't cover the panels that are
        // measured next.
        tapHere(*find(LobbyMenus::kSettingsButton));
        for (const std::string_view button : {LobbyMenus::kRankButton, LobbyMenus::kSkinsButton,
                                              LobbyMenus::kWeaponsButton, LobbyMenus::kUpgradesButton}) {
            tapHere(*find(button));
            layout_test::expectReadable(canvas, phone.metrics, *fonts, std::string(button) + "'s panel");
            tapHere(*visibleBack());
        }
    }
}

} // namespace

namespace {

// The shop and the upgrades played by taps on the real lobby, the way a player spends gold.
TEST_F(LobbyMenusTest, GoldBuysAWeaponAndAnUpgradeByTaps) {
    // Gold and level are stored before the lobby opens. The 400 gold is exactly the sword's 300
    // plus the 100 for one upgrade, so the balance ends at zero.
    ka::LocalDatabase::SaveGold(400);
    ka::LocalDatabase::Save("Level", 3);
    open(ScreenMetrics::full({720.0f, 1280.0f}));
    tap(LobbyMenus::kWeaponsButton);
    engine.runFor(0.5f);
    Transform& weapons = find("Weapons")->transform();
    Transform* list = weapons.find("List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3) << "stick, sword, mace";
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponEquiped", -1), 0) << "the stick is equipped at first";
    GameObject& buy = weapons.find("BuyButton")->gameObject();
    EXPECT_FALSE(buy.activeSelf()) << "nothing to buy: the stick is owned";
    // The horizontal offset of a button from its anchor; the checks use it to tell a button
    // standing alone at 0 from one moved aside for BUY.
    const auto xOf = [&](std::string_view name) {
        return weapons.find(name)->gameObject().getComponent<RectTransform>()->anchoredPosition.x;
    };
    EXPECT_EQ(xOf("EquipedButton"), 0.0f) << "alone in the middle";
    tap(list->child(1)->gameObject()); // the sword: 300 gold from level 3
    ASSERT_TRUE(buy.activeSelf());
    EXPECT_GT(xOf("EquipButton"), 0.0f) << "beside BUY";
    tap(buy);
    // 400 - 300 leaves 100. Buying doesn't equip: the stored weapon changes only after the tap on
    // EquipButton below.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 100);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponBuyedSword", -1), 1);
    EXPECT_FALSE(buy.activeSelf()) << "the sword is owned now";
    tap(weapons.find("EquipButton")->gameObject());
    // The stored number is the position in the list: the stick is 0 and the sword, child 1, is 1.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponEquiped", -1), 1);
    EXPECT_FALSE(weapons.find("EquipButton")->gameObject().activeSelf());

    tap(*visibleBack());
    engine.runFor(0.5f);
    tap(LobbyMenus::kUpgradesButton);
    engine.runFor(0.5f);
    // The step costs all of the remaining 100 gold, so this covers the edge where price and
    // balance are equal and the purchase must still go through.
    tap(LobbyMenus::kHpUpButton);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("HpUpLevel", -1), 2);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 0) << "exactly the price buys the step";
}

} // namespace
