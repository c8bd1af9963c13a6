/*
 * Sets up the leaderboard: a masked, scrolling viewport, a column for the rows, one hidden row
 * template and the list of made-up players. The UI_Rank on the panel is given all of these and
 * fills the column by itself. The column's starting position, its width and the row pitch all
 * enter the board's centring formula, so they have to change together. The players come from five
 * national name lists, interleaved so that the nations alternate.
 */
#include "content/ui/RankBoard.h"

#include "content/ui/FlagPictures.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/UiBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/menus/UI_Rank.h"
#include "ui/menus/UI_RankItem.h"

#include <array>
#include <memory>

namespace ka::content {

namespace {

using engine::Vec2;

// Half of this width also enters the board's centring formula, so the row width affects the
// vertical scroll position as well as the look.
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 100.0f;
const engine::Vec4 kPlayerRow{0.16f, 0.47f, 0.92f, 0.95f};

// The row template: its background, the player's highlight over it, then rank, flag, name and level.
engine::GameObject& buildRow(engine::Transform& parent) {
    // The columns fill the 900 from left to right: rank 10 to 130, flag 145 to 217, name 250 to
    // 670, and the level, held 30 off the right edge, 670 to 870. The name and level boxes touch,
    // so widening one means narrowing the other.
    engine::Image* row = UiBuilder::image("Row", parent, {0.5f, 0.5f}, Vec2(0.0f), {kRowWidth, kRowHeight},
                                          MenuWidgets::kPanel);
    row->cornerRadius = 20.0f;
    row->raycastTarget = false;
    engine::Transform& at = row->transform();
    // Made before the texts and the flag so that it is drawn beneath them, and as large as the row
    // so that it covers the background.
    engine::Image* selected =
        UiBuilder::image("Selected", at, {0.5f, 0.5f}, Vec2(0.0f), {kRowWidth, kRowHeight}, kPlayerRow);
    selected->cornerRadius = 20.0f;
    selected->raycastTarget = false;

    UI_RankItem* item = row->gameObject().addComponent<UI_RankItem>();
    item->m_Selected = &selected->gameObject();
    item->m_RankText =
        UiBuilder::text("Rank", at, {0.0f, 0.5f}, {10.0f, 0.0f}, {120.0f, kRowHeight}, "0", 44);
    item->m_RankText.get()->bold = true;
    engine::Image* flag =
        UiBuilder::image("Flag", at, {0.0f, 0.5f}, {145.0f, 0.0f}, {72.0f, 48.0f}, engine::Vec4(1.0f));
    flag->raycastTarget = false;
    item->m_National = flag;
    engine::Text* name =
        UiBuilder::text("Name", at, {0.0f, 0.5f}, {250.0f, 0.0f}, {420.0f, kRowHeight}, "", 42);
    name->alignment = engine::TextAlignment::MiddleLeft;
    item->m_NameText = name;
    engine::Text* level =
        UiBuilder::text("Level", at, {1.0f, 0.5f}, {-30.0f, 0.0f}, {200.0f, kRowHeight}, "Lv 1", 42);
    level->alignment = engine::TextAlignment::MiddleRight;
    level->bold = true;
    level->color = MenuWidgets::kGold;
    item->m_Point = level;
    // The template itself must not show; it is switched off once its fields are bound.
    row->gameObject().setActive(false);
    return row->gameObject();
}

} // namespace

void RankBoard::build(engine::Transform& frame, engine::GameObject& panel) {
    // The rows are dragged up and down under the frame's edges, never over the header.
    engine::RectTransform* viewport = UiBuilder::panel("Viewport", frame);
    // Inset by 20 on every side, so the rows are cut off just inside the frame's border.
    viewport->stretchToParent({20.0f, 20.0f}, {20.0f, 20.0f});
    viewport->gameObject().addComponent<engine::RectMask>();
    engine::ScrollRect* scroll = viewport->gameObject().addComponent<engine::ScrollRect>();

    // Pinned by its top edge above the viewport's centre so that the board's centring formula,
    // pitch x index - pitch - half the list's width, lands a row's centre on the viewport's centre.
    engine::RectTransform* rows = UiBuilder::panel("Rows", viewport->transform());
    rows->anchorMin = rows->anchorMax = {0.5f, 0.5f};
    rows->pivot = {0.5f, 1.0f};
    // Added to this start, the formula leaves 50 + pitch x index as the height of the list's top
    // edge above the centre. For index 0 that is 50, half a row, so the first row is centred; each
    // further index lifts the list by one pitch.
    rows->anchoredPosition = {0.0f, kRowHeight / 2.0f + kRowPitch + kRowWidth / 2.0f};
    // The width has to stay kRowWidth, as the start above cancels exactly half of it.
    rows->sizeDelta = {kRowWidth, kRowPitch * 51.0f};
    engine::LayoutGroup* layout = rows->gameObject().addComponent<engine::LayoutGroup>();
    layout->direction = engine::LayoutDirection::Vertical;
    // The layout adds the spacing to the row height, so the tops of neighbouring rows lie exactly
    // kRowPitch apart.
    layout->spacing = kRowPitch - kRowHeight;
    scroll->content = rows;

    UI_Rank* board = panel.addComponent<UI_Rank>();
    board->m_Content = &rows->transform();
    board->m_ContentRect = rows;
    // The template hangs under the frame and not under the rows, so the layout never counts it as
    // a row.
    board->m_Item = &buildRow(frame);
    board->InitData = players();
    board->RankLevelRandomInit = {kLowestLevel, kLevelsBelow};
    board->RankExpRandomInit = {0, 200};
    board->EnsignsData = FlagPictures::catalogue();
    // Holds the vertical distance between rows, whatever its name says. It must equal the row
    // height plus the layout's spacing, or the centring drifts further with each row.
    board->_offsetWidth = kRowPitch;
}

// Takes one name from each nation per round: 12 rounds of 5 give 60 entries. Entry 7 is round 1,
// third nation, which is "Anna" from Germany. Only the name and the nation are set here, and each
// call makes a new list.
RankInfoRef RankBoard::players() {
    struct Named {
        const char* name;
        National nation;
    };
    // Each list needs exactly 12 names. A longer one does not compile, but a shorter one does and
    // ends in null pointers, which the loop below would then use as names.
    static constexpr std::array<const char*, 12> kVietnamese = {
        "Minh", "Lan", "Huy", "Thao", "Quang", "Linh", "Tuan", "Mai", "Duc", "Hoa", "Phong", "Ngoc"};
    static constexpr std::array<const char*, 12> kChinese = {"Wei", "Fang", "Jun", "Mei",  "Lei",  "Xiu",
                                                             "Hao", "Yan",  "Bo",  "Ling", "Chen", "Qing"};
    static constexpr std::array<const char*, 12> kGerman = {
        "Lukas", "Anna", "Jonas", "Lena", "Felix", "Mia", "Paul", "Emma", "Max", "Lea", "Finn", "Hanna"};
    static constexpr std::array<const char*, 12> kJapanese = {
        "Haruto", "Yui", "Sota", "Hina", "Ren", "Aoi", "Yuto", "Sakura", "Kaito", "Mio", "Riku", "Yuna"};
    static constexpr std::array<const char*, 12> kEnglish = {"Oliver", "Amelia", "Harry", "Isla",
                                                             "George", "Ava",    "Jack",  "Lily",
                                                             "Noah",   "Grace",  "Leo",   "Freya"};
    auto info = std::make_shared<RankInfo>();
    // The bound repeats the size of the arrays and must change with them.
    for (std::size_t i = 0; i < 12; ++i) {
        for (const Named& named :
             {Named{kVietnamese[i], National::Vietnamese}, Named{kChinese[i], National::China},
              Named{kGerman[i], National::Germany}, Named{kJapanese[i], National::Japan},
              Named{kEnglish[i], National::England}}) {
            RankData entry;
            entry.Name = named.name;
            entry.Nationality = named.nation;
            info->Ranks.push_back(std::move(entry));
        }
    }
    return info;
}

} // namespace ka::content
