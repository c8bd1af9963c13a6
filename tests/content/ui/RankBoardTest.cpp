/*
 * Checks the leaderboard's made-up players and flags as plain data, then the built board inside a
 * real canvas. The data tests collect names and pictures in sets, where duplicates collapse, so
 * the size of a set proves that its entries differ. The board test builds the rows under a hidden
 * panel, shows it, and compares row positions with the viewport before and after a scroll.
 */
#include "content/ui/RankBoard.h"

#include "content/ui/FlagPictures.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "ui/menus/UI_Rank.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

using namespace engine;
using ka::National;
using ka::content::FlagPictures;
using ka::content::RankBoard;

namespace {

TEST(RankBoardTest, SixtyPlayersTwelveOfEachNation) {
    const ka::RankInfoRef players = RankBoard::players();
    ASSERT_EQ(players->Ranks.size(), 60u);
    std::map<National, int> perNation;
    std::set<std::string> names;
    for (const ka::RankData& entry : players->Ranks) {
        ++perNation[entry.Nationality];
        names.insert(entry.Name);
        EXPECT_NE(entry.Name, "PLAYER");
    }
    EXPECT_EQ(names.size(), 60u) << "no two alike";
    for (const auto& [nation, count] : perNation) {
        // With 60 entries in all, 12 for each nation found and five nations below, no nation can
        // be missing or over-represented.
        EXPECT_EQ(count, 12) << toString(nation);
    }
    EXPECT_EQ(perNation.size(), 5u);
}

TEST(RankBoardTest, EveryNationHasItsOwnFlag) {
    const ka::NationalInfoRef flags = FlagPictures::catalogue();
    std::set<std::vector<std::uint8_t>> pictures;
    for (const National nation :
         {National::Vietnamese, National::China, National::Germany, National::Japan, National::England}) {
        const SpriteRef flag = flags->FlagOf(nation);
        ASSERT_NE(flag, nullptr) << toString(nation);
        // The 3:2 shape is checked by cross-multiplying whole numbers, which avoids rounding: 96
        // by 64 would give 192 on both sides.
        EXPECT_EQ(flag->width * 2, flag->height * 3) << "3:2";
        EXPECT_EQ(flag->rgba.size(), static_cast<std::size_t>(flag->width * flag->height * 4));
        pictures.insert(flag->rgba);
    }
    EXPECT_EQ(pictures.size(), 5u);
}

// The lobby's board on a portrait phone and a landscape one: the player's row lands in the middle
// of the list's frame when the board opens, and a drag reaches the top of the board.
TEST(RankBoardTest, OpensOnThePlayersRowAndDragsToTheTop) {
    for (const Vec2& size : {Vec2(540.0f, 1170.0f), Vec2(1280.0f, 720.0f)}) {
        SCOPED_TRACE(size.x);
        testing_support::TempDataFolder data;
        Engine engine;
        Screen::current().setSize(size);
        Canvas* canvas = ka::content::UiBuilder::canvas("Canvas", 0);
        RectTransform* panel = ka::content::UiBuilder::panel("Leaderboard", canvas->transform());
        RectTransform* frame = ka::content::UiBuilder::panel("Frame", panel->transform());
        frame->stretchToParent({60.0f, 60.0f}, {60.0f, 210.0f});
        // The panel stays off while the rows are built, so switching it on afterwards is the
        // moment the board opens, with its rows already in place.
        panel->gameObject().setActive(false);
        RankBoard::build(frame->transform(), panel->gameObject());
        panel->gameObject().setActive(true);

        const ka::UI_Rank* board = panel->getComponent<ka::UI_Rank>();
        const ka::UI_RankItem* player = board->_playerRankItem.get();
        ASSERT_NE(player, nullptr);
        // The 60 listed players come first, which leaves rank 61 for the player.
        EXPECT_EQ(player->RankData.Rank, 61) << "a new player starts last";
        ScrollRect* scroll = frame->transform().find("Viewport")->gameObject().getComponent<ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        const UiRect view = scroll->getComponent<RectTransform>()->rect();
        // Both rectangles are compared in the same space, with half a pixel of slack for rounding
        // in the layout.
        EXPECT_NEAR(player->Rect.get()->rect().center().y, view.center().y, 0.5f);

        // A distance far beyond the list's length: the scroll has to stop at its end, or the first
        // row would not line up with the top of the view.
        scroll->scrollBy(-1.0e6f);
        const Transform& rows = *board->m_Content.get();
        // Rows are children of the content in rank order, so the first child must be rank 1.
        const RectTransform* first = rows.children().front()->gameObject().getComponent<RectTransform>();
        EXPECT_NEAR(first->rect().max.y, view.max.y, 0.5f) << "the first row at the frame's top";
        EXPECT_EQ(first->gameObject().getComponent<ka::UI_RankItem>()->RankData.Rank, 1);
    }
}

} // namespace
