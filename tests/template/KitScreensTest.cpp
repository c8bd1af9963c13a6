/*
 * Checks the result panel and the level grid by building their object trees in code and reading
 * back what they show. The fixture's two builders stand in for scene prefabs: they wire the public
 * fields by hand, and the level grid gets one frame in which to build its cells. Money and level
 * progress pass through the SaveData instance, which keeps them in a temporary folder. The tests
 * therefore change the saved state first, call the screen, then compare its texts, sprites and
 * active flags with that state.
 */
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Sprite.h"
#include "template/LevelController.h"
#include "template/PlayResultManager.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ka::kit;
using engine::GameObject;
using Reward = AllItemInGame::ItemReward;
using Item = AllItemInGame::ItemType;

namespace {

class KitScreensTest : public testing::Test {
protected:
    // A result panel with three stars and a gold and a diamond cell.
    PlayResultManager& resultPanel() {
        GameObject* object = GameObject::create("Result");
        auto* panel = object->addComponent<PlayResultManager>();
        panel->txt_Level = object->addComponent<engine::Text>();
        for (int k = 0; k < 3; ++k) {
            panel->stars.push_back(GameObject::create("Star", &object->transform()));
        }
        // The order here fixes the indexes used later: itemRewards[0] is the gold cell and
        // itemRewards[1] the diamond cell. There is no cell for any other item type.
        for (Item type : {Item::Gold, Item::Diamond}) {
            GameObject* cellObject = GameObject::create("Cell", &object->transform());
            auto* cell = cellObject->addComponent<RewardItemIdentify>();
            cell->itemType = type;
            cell->txt_RewardValues =
                GameObject::create("Value", &cellObject->transform())->addComponent<engine::Text>();
            panel->itemRewards.push_back(cell);
        }
        return *panel;
    }

    // A level grid of `total` levels on a fresh list, with cells that carry a background, a button,
    // three stars and a focus marker.
    LevelController& levelGrid(int total, int column) {
        // This object is the template the controller makes its cells from, so it has to be
        // complete before the frame at the end runs. The cells under test are those in
        // levelUnitIdentifies, not this one.
        GameObject* unit = GameObject::create("UnitTemplate");
        auto* cell = unit->addComponent<LevelUnitIdentify>();
        cell->txt_Number = unit->addComponent<engine::Text>();
        cell->img_BG = unit->addComponent<engine::Image>();
        cell->btn = unit->addComponent<engine::Button>();
        for (int k = 0; k < 3; ++k) {
            cell->stars.push_back(GameObject::create("Star", &unit->transform()));
        }
        cell->focus = GameObject::create("Focus", &unit->transform());
        cell->spr_Clear = clear;
        cell->spr_Focus = focused;
        GameObject* grid = GameObject::create("Grid");
        // The grid object is already active when the component is added, so the fields below are
        // filled in afterwards and are read only once the frame runs.
        auto* controller = grid->addComponent<LevelController>();
        controller->totalLevel = total;
        controller->column = column;
        controller->prefab_LevelUnit = unit;
        controller->prefab_LevelRow = GameObject::create("RowTemplate");
        controller->parent = &grid->transform();
        // The cells exist only after this frame; returning earlier would hand the test an empty
        // levelUnitIdentifies.
        engine.runFrames(1);
        return *controller;
    }

    // Members are destroyed in reverse order, so the folder has to stay above the engine: the
    // store's files then outlive everything in the scene that may still use them.
    testing_support::TempDataFolder folder;
    engine::Engine engine;
    std::shared_ptr<engine::Sprite> clear = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> focused = std::make_shared<engine::Sprite>();
};

TEST_F(KitScreensTest, AResultIsClaimedOnce) {
    SaveData& data = *SaveData::Instance();
    data.SetMoney(30, MoneyType::Gold);
    PlayResultManager& panel = resultPanel();
    // The skin reward has no cell on the panel and adds no money. Gold goes from 30 to 80 and
    // diamonds from 0 to 3 when the result is claimed.
    panel.SetInfo(4, 2, {Reward(Item::Gold, 50), Reward(Item::Diamond, 3), Reward(Item::Skin, 1)});
    EXPECT_EQ(panel.txt_Level->text(), "LEVEL 4");
    EXPECT_TRUE(panel.stars[1]->activeSelf());
    EXPECT_FALSE(panel.stars[2]->activeSelf());
    EXPECT_EQ(panel.itemRewards[0]->txt_RewardValues->text(), "50");
    EXPECT_EQ(panel.itemRewards[1]->txt_RewardValues->text(), "3");

    panel.OnClick_Claim();
    EXPECT_EQ(data.GetMoney(), (Money{80, 3}));
    panel.OnClick_Claim();
    panel.OnClick_Claim();
    EXPECT_EQ(data.GetMoney(), (Money{80, 3})) << "pressing again hands out nothing more";

    // A new SetInfo makes the panel claimable again, so 80 gold plus 10 gives 90.
    panel.SetInfo(5, 3, {Reward(Item::Gold, 10)});
    panel.OnClick_Claim();
    EXPECT_EQ(data.GetMoney().Gold, 90) << "the next result is claimed again";

    // The state is set before SetInfo because SetInfo itself checks it: the text stays at level 5
    // and the 999 gold is never taken up, so the claim below leaves 90.
    panel.state = GameState::Lose;
    panel.SetInfo(6, 1, {Reward(Item::Gold, 999)});
    EXPECT_EQ(panel.txt_Level->text(), "LEVEL 5") << "a lost result changes nothing";
    panel.OnClick_Claim();
    EXPECT_EQ(data.GetMoney().Gold, 90);
}

TEST_F(KitScreensTest, SevenLevelsInThreeColumnsMakeRowsOfThreeThreeAndOne) {
    LevelController& grid = levelGrid(7, 3);
    // Stops the test here if the grid is short, since the loop below indexes seven cells without
    // checking.
    ASSERT_EQ(grid.levelUnitIdentifies.size(), 7u);
    // Rows are the grid's direct children and cells are children of the rows. Seven levels in
    // three columns fill two rows and leave one cell for the third.
    const auto& rows = grid.transform().children();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->children().size(), 3u);
    EXPECT_EQ(rows[2]->children().size(), 1u);
    for (std::size_t i = 0; i < 7; ++i) {
        const LevelUnitIdentify& cell = *grid.levelUnitIdentifies[i];
        EXPECT_EQ(cell.id, static_cast<int>(i) + 1);
        EXPECT_EQ(cell.btn->interactable, i == 0) << "only level 1 is playable";
        EXPECT_EQ(cell.focus->activeSelf(), i == 0);
    }

    // This gives level 1 two stars and moves the focus to level 2. The three stars seen on level 2
    // below are not from this call but from UpdateLv, which also passes the focus on to level 3.
    SaveData::Instance()->SetLevel(1, 2);
    grid.UpdateLv();
    const LevelUnitIdentify& second = *grid.levelUnitIdentifies[1];
    EXPECT_TRUE(second.stars[2]->activeSelf());
    EXPECT_FALSE(second.focus->activeSelf());
    EXPECT_EQ(second.img_BG->sprite, clear);
    const LevelUnitIdentify& third = *grid.levelUnitIdentifies[2];
    EXPECT_TRUE(third.focus->activeSelf());
    EXPECT_FALSE(third.stars[0]->activeSelf());
    EXPECT_EQ(third.img_BG->sprite, focused);
}

TEST_F(KitScreensTest, ACellBothClearedAndFocusedShowsTheFocus) {
    LevelController& grid = levelGrid(1, 3);
    LevelUnitIdentify& cell = *grid.levelUnitIdentifies[0];
    // With both flags set the two sprites compete for one background, and the focus sprite wins.
    cell.SetInfo(1, 3, true, true);
    EXPECT_EQ(cell.img_BG->sprite, focused);
    EXPECT_TRUE(cell.btn->interactable);
}

TEST_F(KitScreensTest, AGridWithNoColumnsOrFewCellsStillShowsItsLevels) {
    // The capture has to exist before the grid is built, because the line about the column count
    // is logged during that build.
    engine::LogCapture log;
    LevelController& grid = levelGrid(2, 0);
    EXPECT_EQ(grid.levelUnitIdentifies.size(), 2u);
    EXPECT_EQ(grid.transform().children().size(), 2u) << "one cell a row";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("column 0"), std::string::npos);

    // No SetLevel comes before this call, yet level 2 ends up with three stars: UpdateLv stores
    // that result itself and refreshes the two cells that exist.
    grid.UpdateLv();
    EXPECT_EQ(grid.levelUnitIdentifies[1]->id, 2);
    EXPECT_TRUE(grid.levelUnitIdentifies[1]->stars[2]->activeSelf()) << "the cells there are updated";
}

} // namespace
