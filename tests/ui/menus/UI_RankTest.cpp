/*
 * Checks a leaderboard that mixes simulated players with the real one, from the first build and
 * its storage to reopening, level-ups and reports. The fixture makes the panel, the list and the
 * row template; open() adds and wires a board, close() removes it, and shown() reads the visible
 * rows back as plain text. The local database links one opening to the next: the first build
 * writes the entries there and later ones read them. The board builds when its panel is activated,
 * so stored values must be in place before open().
 */
#include "ui/menus/UI_Rank.h"

#include "MenuTestScene.h"
#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "core/RankStore.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using ka::LocalDatabase;
using ka::National;
using ka::RankData;
using ka::UI_Rank;
using ka::UI_RankItem;

namespace {

// What one row shows.
struct Row {
    std::string rank;
    std::string name;
    std::string level;
    bool selected = false;
};

// The board on a panel: a list of rows lined up from the top, and the row template beside it.
class UI_RankTest : public ::testing::Test, protected menus_test::MenuTestScene {
protected:
    UI_RankTest() {
        // A fixed seed makes the values the board draws from Random repeat from run to run.
        Random::seed(3);
        GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
        root = panel("Leaderboard");
        root->setActive(false);
        GameObject* list = GameObject::create("Rows", &root->transform());
        list->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 500.0f});
        list->addComponent<LayoutGroup>()->direction = LayoutDirection::Vertical;
        rows = &list->transform();

        // The template lies beside the list rather than in it, so the children of `rows` are only
        // the rows made by a board.
        templ = GameObject::create("Row", &root->transform());
        templ->addComponent<RectTransform>()->sizeDelta = {900.0f, 100.0f};
        UI_RankItem* item = templ->addComponent<UI_RankItem>();
        item->m_RankText = label(*templ, "Rank");
        item->m_NameText = label(*templ, "Name");
        item->m_Point = label(*templ, "Level");
        item->m_Selected = GameObject::create("Selected", &templ->transform());
        templ->setActive(false);
    }

    // `count` simulated players named S1, S2, ... of the five nations.
    static ka::RankInfoRef templates(int count) {
        auto info = std::make_shared<ka::RankInfo>();
        for (int i = 0; i < count; ++i) {
            RankData entry;
            entry.Name = "S" + std::to_string(i + 1);
            // The nations go round in turn, so S1 and S6 share one.
            entry.Nationality = static_cast<National>(i % 5);
            info->Ranks.push_back(entry);
        }
        return info;
    }

    // Built inactive and opened once wired, as the lobby does.
    UI_Rank* open(int simulated = 60, glm::ivec2 levels = {2, 10}) {
        root->setActive(false);
        board = root->addComponent<UI_Rank>();
        board->m_Content = rows;
        board->m_ContentRect = rows->gameObject().getComponent<RectTransform>();
        board->m_Item = templ;
        board->InitData = templates(simulated);
        // The upper end is excluded: {2, 10} gives levels 2 to 9. A player at level 1 is therefore
        // below all simulated ones, and one at level 10 or more is above them.
        board->RankLevelRandomInit = levels;
        board->RankExpRandomInit = {0, 50};
        root->setActive(true);
        return board;
    }
    // Closes the panel and removes the board with its rows, as leaving the lobby does.
    void close() {
        root->setActive(false);
        GameObject::destroy(board);
        for (Transform* row : rows->children()) {
            GameObject::destroy(&row->gameObject());
        }
        // The frame lets the removals take effect. Rows still in the list would otherwise be
        // counted together with those of the next board.
        engine.runFrames(1);
        // The list object outlives the board and keeps the offset that centring gave it, so it is
        // put back to zero for the next opening.
        rows->setLocalPosition(Vec3(0.0f));
    }

    static Text* label(GameObject& parent, const std::string& name) {
        GameObject* object = GameObject::create(name, &parent.transform());
        object->addComponent<RectTransform>();
        return object->addComponent<Text>();
    }
    // The rows shown, top to bottom.
    std::vector<Row> shown() const {
        std::vector<Row> found;
        for (const Transform* row : rows->children()) {
            // Inactive rows are left out, so the result tells what is visible and not how many row
            // objects exist.
            if (!row->gameObject().activeSelf()) {
                continue;
            }
            const UI_RankItem* item = row->gameObject().getComponent<UI_RankItem>();
            found.push_back({item->m_RankText.get()->text(), item->m_NameText.get()->text(),
                             item->m_Point.get()->text(), item->m_Selected.get()->activeSelf()});
        }
        return found;
    }
    static std::vector<Row> selectedOf(const std::vector<Row>& all) {
        std::vector<Row> selected;
        for (const Row& row : all) {
            if (row.selected) {
                selected.push_back(row);
            }
        }
        return selected;
    }
    // Counts the rank events and also checks the content of each, so a call can fail a test even
    // when the number returned is right.
    int rankReports() const {
        int count = 0;
        for (const auto& event : events()) {
            if (event["event"] == "rank") {
                EXPECT_EQ(event["params"][0][0], "rank_open");
                EXPECT_EQ(event["params"][0][1], 1);
                ++count;
            }
        }
        return count;
    }

    GameObject* root = nullptr;
    Transform* rows = nullptr;
    GameObject* templ = nullptr;
    UI_Rank* board = nullptr;
};

TEST_F(UI_RankTest, TheFirstOpeningStoresTheBoardAndShowsThePlayerBelowTheTopRows) {
    open();
    const std::string list = LocalDatabase::LoadString("RankIdList");
    // Each of the 61 entries takes 37 characters, a 36-character id and a space, and the last one
    // has its space too. The player is stored last, at index 60, so that id starts at character
    // 2220.
    ASSERT_EQ(list.size(), 61u * 37u);
    EXPECT_EQ(list.back(), ' ');
    const std::string playerId = LocalDatabase::LoadString("PlayerId");
    EXPECT_EQ(list.substr(60 * 37, 36), playerId);
    EXPECT_EQ(board->PLayerId, playerId);

    const std::vector<Row> all = shown();
    // Fifty top rows and one more for the player. The extra row carries the true position, 61, and
    // not its row number, 51.
    ASSERT_EQ(all.size(), 51u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(all[i].rank, std::to_string(i + 1));
        EXPECT_FALSE(all[i].selected);
    }
    // Every simulated player is at level 2 or more: the player is last.
    EXPECT_EQ(all[50].rank, "61");
    EXPECT_EQ(all[50].name, "PLAYER");
    EXPECT_EQ(all[50].level, "Lv 1");
    EXPECT_TRUE(all[50].selected);
    for (const RankData& entry : board->Ranks) {
        EXPECT_EQ(entry.DevelopFactor, ka::DevelopFactor::VerySlow);
        if (entry.Id != playerId) {
            EXPECT_GE(entry.Level, 2);
            EXPECT_LT(entry.Level, 10);
        }
    }
}

TEST_F(UI_RankTest, TheFirstBuildTakesThePlayersStoredLevelAndExperience) {
    ASSERT_TRUE(LocalDatabase::Save("Level", 12));
    ASSERT_TRUE(LocalDatabase::Save("CurrentExp", 30));
    open();
    const std::vector<Row> mine = selectedOf(shown());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].level, "Lv 12");
    // Level 12 is above the highest simulated level of 9, so the player leads.
    EXPECT_EQ(mine[0].rank, "1");
    // The board keeps its own record of the player under "Ranks", the id and a field name. These
    // two checks show that Level and CurrentExp were copied into that record.
    const std::string prefix = "Ranks" + LocalDatabase::LoadString("PlayerId");
    EXPECT_EQ(LocalDatabase::LoadInt(prefix + "LEVEL"), 12);
    EXPECT_EQ(LocalDatabase::LoadInt(prefix + "EXP"), 30);
}

TEST_F(UI_RankTest, ReopeningShowsTheStoredLevelWithTheSimulatedPlayersUnchanged) {
    open();
    // A copy, because close() destroys the board that owns the list.
    const std::vector<RankData> first = board->Ranks;
    close();
    ASSERT_TRUE(LocalDatabase::Save("Level", 5));
    open();
    ASSERT_EQ(board->Ranks.size(), first.size());
    for (const RankData& before : first) {
        // Entries are matched by id and not by index, since the player's rise from level 1 to 5
        // can change the order.
        const auto after = std::find_if(board->Ranks.begin(), board->Ranks.end(),
                                        [&](const RankData& entry) { return entry.Id == before.Id; });
        ASSERT_NE(after, board->Ranks.end());
        EXPECT_EQ(after->Level, before.Id == board->PLayerId ? 5 : before.Level);
        EXPECT_EQ(after->Exp, before.Exp);
        EXPECT_EQ(after->Name, before.Name);
    }
}

TEST_F(UI_RankTest, ShowsTopRowsOnlyAndThePlayersRowOnceAmongThem) {
    struct Case {
        const char* what;
        int simulated;
        int level;
        std::size_t rows;
    };
    // In the first case level 40 beats every simulated level, so the player is among the top 50
    // and no extra row is added. In the second, five simulated entries and the player give six
    // rows.
    const Case cases[] = {
        {"inside the top 50", 60, 40, 50},
        {"fewer entries than rows", 5, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A store of its own: every case builds its first board.
        const testing_support::TempDataFolder fresh;
        ASSERT_TRUE(LocalDatabase::Save("Level", c.level));
        open(c.simulated);
        const std::vector<Row> all = shown();
        EXPECT_EQ(all.size(), c.rows);
        EXPECT_EQ(selectedOf(all).size(), 1u);
        // Closed inside the loop body, so the board is gone before `fresh` and the store it was
        // built from go out of scope.
        close();
    }
}

TEST_F(UI_RankTest, CentresThePlayersRowWhenCreated) {
    open();
    const UI_RankItem* player = board->_playerRankItem.get();
    ASSERT_NE(player, nullptr);
    // The 51st row: 110 x 50 - 110 - 900 / 2.
    EXPECT_FLOAT_EQ(board->GetCenter(*player), 4940.0f);
    // No frame has run since the opening, so the list is already moved when the board is built.
    EXPECT_FLOAT_EQ(rows->localPosition().y, 4940.0f);
}

TEST_F(UI_RankTest, AMissingPlayersEntryLeavesTheListUnmarkedAndUncentred) {
    // A stored board whose player's record is gone.
    ASSERT_TRUE(ka::RankStore::Save(
        {{"s1", "Lan", 0, National::China, 3, 0}, {"s2", "Ken", 0, National::Japan, 4, 0}}, "gone"));
    // Centring would overwrite this height, so finding 12 again at the end shows that it did not
    // happen.
    rows->setLocalPosition({0.0f, 12.0f, 0.0f});
    open();
    const std::vector<Row> all = shown();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(selectedOf(all).empty());
    // Ken at level 4 comes before Lan at level 3: the highest level is first, whatever the stored
    // order.
    EXPECT_EQ(all[0].name, "Ken");
    EXPECT_FLOAT_EQ(rows->localPosition().y, 12.0f);
}

TEST_F(UI_RankTest, ALevelUpRebuildsTheRowsOnlyWhileTheBoardIsShown) {
    open();
    const float centred = rows->localPosition().y;
    // The new level travels in the event's payload. Nothing is written to the stored Level here,
    // so the 40 shown below can only come from the event.
    ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::LevelUp,
                                            ka::EventPayload(std::int32_t{40}));
    engine.runFrames(1);
    std::vector<Row> all = shown();
    // The player has moved from place 61 into the top 50, so the extra row is gone and 51 rows
    // become 50.
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(selectedOf(all).size(), 1u);
    EXPECT_EQ(selectedOf(all)[0].level, "Lv 40");
    EXPECT_EQ(selectedOf(all)[0].rank, "1");
    // A rebuild does not centre again: the list stays at its old offset although the player's row
    // is now the first.
    EXPECT_FLOAT_EQ(rows->localPosition().y, centred);

    root->setActive(false);
    // Posted while the panel is closed, so level 2 is dropped and not caught up on when the panel
    // opens again. The rows still show 40.
    ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::LevelUp, ka::EventPayload(std::int32_t{2}));
    root->setActive(true);
    all = shown();
    EXPECT_EQ(selectedOf(all)[0].level, "Lv 40");
}

TEST_F(UI_RankTest, OpeningReportsOnlyInTheLobby) {
    open();
    EXPECT_EQ(rankReports(), 0);
    close();
    // The active scene is what differs from the first opening: a report is sent once a scene named
    // "Main" is active.
    engine.scenes().setActiveScene(engine.scenes().createScene("Main"));
    open();
    EXPECT_EQ(rankReports(), 1);
    root->setActive(false);
    // The same board is shown again without being rebuilt by the test, and it reports again: the
    // report belongs to each activation, not to each board.
    root->setActive(true);
    EXPECT_EQ(rankReports(), 2);
}

} // namespace
