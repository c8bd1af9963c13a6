#include "content/ui/MapRecordsGrid.h"

#include "LobbyTestScene.h"
#include "ScreenLayoutCheck.h"
#include "content/scenes/MainScene.h"
#include "content/ui/LobbyMenus.h"
#include "match/DontDestroyObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"
#include "template/LevelController.h"
#include "template/MapRecordsPanel.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using ka::content::LobbyMenus;

namespace {

// The real lobby over stand-in maps on `screen`, with the records panel opened by a tap.
void openRecords(Engine& engine, const ScreenMetrics& screen) {
    lobby_test::openLobby(engine, screen);
    GameObject* button = lobby_test::findInLobby(LobbyMenus::kRecordsButton);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller still
    // goes on to its own checks.
    ASSERT_NE(button, nullptr);
    lobby_test::press(engine, *button);
    // press runs no frame after the lift, so this stretch gives the lobby time to react to the tap
    // and show the panel.
    engine.runFor(0.6f);
}

TEST(MapRecordsGridTest, TheLobbyShowsEveryMapsStarsWithTheNextMatchsMapFocused) {
    testing_support::TempDataFolder data;
    // Each record ends with '|'. Read against the table below, the second field is the star count
    // and the third whether the map is won: "2,3,1,0" belongs to HOCKEY, won with three stars. The
    // last field is 1 for map 3 alone, yet the focus is expected to follow PreMap instead.
    Engine engine;
    ka::kit::SaveData::Instance()->SaveDataWithKey(ka::kit::SaveDataKey::Level_Current,
                                                   "1,1,1,0|2,3,1,0|3,0,0,1|4,2,1,0|");
    openRecords(engine, ScreenMetrics::full({540.0f, 1170.0f}));

    GameObject* panel = lobby_test::findInLobby("Records");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(lobby_test::findInLobby("Home")->activeSelf());
    const auto* grid = panel->getComponent<ka::kit::LevelController>();
    ASSERT_EQ(grid->levelUnitIdentifies.size(), 4u);
    const int next = ka::DontDestroyObject::Instance()->PreMap;
    ASSERT_GE(next, 1) << "the lobby has loaded a map";

    struct Expected {
        const char* name;
        int stars;
        bool won;
    };
    const Expected expected[] = {
        {"ROOFTOP", 1, true}, {"HOCKEY", 3, true}, {"SPACE", 0, false}, {"VOLCANO", 2, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const ka::kit::LevelUnitIdentify& cell = *grid->levelUnitIdentifies[static_cast<std::size_t>(i)];
        EXPECT_EQ(cell.transform()
                      .find(ka::kit::MapRecordsPanel::kMapName)
                      ->gameObject()
                      .getComponent<Text>()
                      ->text(),
                  expected[i].name);
        int shown = 0;
        for (const Ref<GameObject>& star : cell.stars) {
            shown += star->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, expected[i].stars);
        // PreMap counts maps from 1 and the cells count from 0, so a PreMap of 2 marks the cell at
        // index 1, HOCKEY.
        const bool isNext = i + 1 == next;
        EXPECT_EQ(cell.focus->activeSelf(), isNext)
            << "only the next match's map is marked, whatever is stored";
        // Focus outranks the result: if SPACE is next it shows spr_Focus, although it is not won.
        EXPECT_EQ(cell.img_BG->sprite, isNext            ? cell.spr_Focus
                                       : expected[i].won ? cell.spr_Clear
                                                         : cell.spr_NotClear);
    }
}

TEST(MapRecordsGridTest, ReadsOnEveryPhoneScreen) {
    std::unique_ptr<TextRasterizer> fonts = TextRasterizer::create();
    if (!fonts) {
        GTEST_SKIP() << "no fonts to measure the texts with";
    }
    for (const layout_test::PhoneScreen& phone : layout_test::phoneScreens()) {
        SCOPED_TRACE(phone.name);
        // A new folder and engine for each screen, so that no lobby inherits state from the one
        // before.
        testing_support::TempDataFolder data;
        Engine engine;
        ka::kit::SaveData::Instance()->SaveDataWithKey(ka::kit::SaveDataKey::Level_Current,
                                                       "1,3,1,0|2,3,1,0|3,3,1,0|4,3,1,0|");
        openRecords(engine, phone.metrics);
        // The whole canvas is measured, so anything still showing around the panel must not
        // collide with it either.
        layout_test::expectReadable(*lobby_test::findInLobby("LobbyCanvas"), phone.metrics, *fonts,
                                    "records");
    }
}

} // namespace
