/*
 * Lays out a grid of map cells once, as templates, and leaves the copying to the kit's
 * LevelController. The build step derives the grid's size from the map count and the cell
 * constants, then makes an empty column, a row template and a cell template. buildCell binds each
 * part of the cell (backgrounds, number, stars, tag) to the fields of its LevelUnitIdentify,
 * through which the kit reaches them. A MapRecordsPanel is added last and given the same
 * controller, so the order of the two components on the panel matters.
 */
#include "content/ui/MapRecordsGrid.h"

#include "content/ui/MenuWidgets.h"
#include "content/ui/UiBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "template/LevelController.h"
#include "template/LevelUnitIdentify.h"
#include "template/MapRecordsPanel.h"

#include <string>

namespace ka::content {

namespace {

using engine::Vec2;
using engine::Vec4;

// The build step works out the row width and the grid height from these sizes. The offsets inside
// buildCell are fixed numbers, so a smaller cell needs those changed too.
const Vec2 kCellSize{420.0f, 260.0f};
constexpr float kCellGap = 40.0f;
constexpr float kRowGap = 30.0f;
constexpr int kColumns = 2;
const Vec4 kSocket{0.2f, 0.23f, 0.32f, 1.0f};
const Vec4 kNotWon{0.16f, 0.19f, 0.3f, 1.0f};
const Vec4 kWon{0.13f, 0.42f, 0.27f, 1.0f};
const Vec4 kNext{0.2f, 0.38f, 0.75f, 1.0f};

// One cell: the kit's level cell over a button, its sprites the backgrounds of a map not won, won
// and up next.
engine::GameObject& buildCell(engine::Transform& templates) {
    // The face has no caption of its own; its look comes from the three sprites below. The next
    // line needs the button to carry its Image on the same object.
    engine::Button* face =
        UiBuilder::button("Cell", templates, {0.5f, 0.5f}, Vec2(0.0f), kCellSize, Vec4(1.0f), "", 20);
    engine::Image* background = face->getComponent<engine::Image>();
    background->cornerRadius = MenuWidgets::kPanelRadius;
    engine::Transform& at = face->transform();
    kit::LevelUnitIdentify* cell = face->gameObject().addComponent<kit::LevelUnitIdentify>();
    cell->spr_NotClear = engine::Sprite::solid("MapNotWon", kNotWon);
    cell->spr_Clear = engine::Sprite::solid("MapWon", kWon);
    cell->spr_Focus = engine::Sprite::solid("MapNext", kNext);
    // A cell looks not won until the kit picks another of its sprites.
    background->sprite = cell->spr_NotClear;
    cell->img_BG = background;
    cell->btn = face;

    cell->txt_Number = UiBuilder::text("Number", at, {0.0f, 1.0f}, {22.0f, -14.0f}, {60.0f, 44.0f}, "", 30);
    cell->txt_Number->color = MenuWidgets::kCaption;
    cell->txt_Number->alignment = engine::TextAlignment::MiddleLeft;
    // The cell component gets no pointer to this label. The name comes from the constant in
    // MapRecordsPanel, so rename it there and not here.
    engine::Text* name = UiBuilder::text(std::string(kit::MapRecordsPanel::kMapName), at, {0.5f, 1.0f},
                                         {0.0f, -14.0f}, {280.0f, 60.0f}, "", 46);
    name->bold = true;

    for (int k = 0; k < 3; ++k) {
        // k - 1 centres the three sockets on the cell: x is -110, 0 and 110. The outer ones reach
        // 110 + 46 = 156 from the middle, inside the cell's half width of 210.
        const Vec2 position{static_cast<float>(k - 1) * 110.0f, 0.0f};
        engine::Image* socket = UiBuilder::image("Socket" + std::to_string(k + 1), at, {0.5f, 0.5f},
                                                 position + Vec2(0.0f, -5.0f), Vec2(92.0f), kSocket);
        // Half of the 92 side, which makes the square a circle.
        socket->cornerRadius = 46.0f;
        // The button lies behind the socket, so the socket must let presses through to it.
        socket->raycastTarget = false;
        // The star is a child of its socket: hiding the star leaves the empty socket in view.
        engine::Text* star = UiBuilder::text("Star" + std::to_string(k + 1), socket->transform(),
                                             {0.5f, 0.5f}, Vec2(0.0f), Vec2(92.0f), "\u2605", 70);
        star->color = MenuWidgets::kGold;
        // Pushed from left to right, so stars[0] is the leftmost one.
        cell->stars.push_back(&star->gameObject());
    }

    engine::Image* next =
        UiBuilder::image("Next", at, {0.5f, 0.0f}, {0.0f, 16.0f}, {250.0f, 52.0f}, MenuWidgets::kStart);
    next->cornerRadius = 26.0f;
    next->raycastTarget = false;
    UiBuilder::text("NextLabel", next->transform(), {0.5f, 0.5f}, Vec2(0.0f), {250.0f, 52.0f}, "NEXT MATCH",
                    28)
        ->bold = true;
    // The tag's label is a child of the tag, so switching this one object shows or hides both.
    cell->focus = &next->gameObject();
    return face->gameObject();
}

} // namespace

void MapRecordsGrid::build(engine::GameObject& panel, engine::Transform& frame) {
    // Gaps lie only between cells. With four maps in two columns the width is 2 x 420 + 40 = 880,
    // the row count (4 + 1) / 2 = 2 and the height 2 x 260 + 30 = 550. The division rounds up, so
    // a fifth map would get a third row.
    const float width = kColumns * kCellSize.x + (kColumns - 1) * kCellGap;
    const int rows = (kMapCount + kColumns - 1) / kColumns;
    const float height = static_cast<float>(rows) * kCellSize.y + static_cast<float>(rows - 1) * kRowGap;

    engine::RectTransform* grid = UiBuilder::panel("Grid", frame);
    // Raised by 40 to make room for the line below: at a height of 550 the grid ends 235 under the
    // frame's centre, and the line is centred at 295.
    grid->place({0.5f, 0.5f}, {0.0f, 40.0f}, {width, height});
    engine::LayoutGroup* column = grid->gameObject().addComponent<engine::LayoutGroup>();
    column->direction = engine::LayoutDirection::Vertical;
    column->spacing = kRowGap;

    engine::Text* how =
        UiBuilder::text("HowToWin", frame, {0.5f, 0.5f}, {0.0f, -height / 2.0f - 20.0f}, {width, 50.0f},
                        "One star for every match won on a map, up to three", 30);
    how->color = MenuWidgets::kCaption;

    // The templates the grid copies, under a hidden holder so that they never show themselves.
    engine::GameObject* templates = engine::GameObject::create("Templates", &frame);
    templates->addComponent<engine::RectTransform>();
    // Switched off before the row and the cell are added, so that both are inactive in the scene
    // from the start.
    templates->setActive(false);
    engine::RectTransform* row = UiBuilder::panel("Row", templates->transform());
    row->place({0.5f, 0.5f}, Vec2(0.0f), {width, kCellSize.y});
    engine::LayoutGroup* line = row->gameObject().addComponent<engine::LayoutGroup>();
    line->direction = engine::LayoutDirection::Horizontal;
    line->spacing = kCellGap;

    kit::LevelController* levels = panel.addComponent<kit::LevelController>();
    levels->totalLevel = kMapCount;
    // Must be the column count that the row's width was computed from, or the cells would not fill
    // the row exactly.
    levels->column = kColumns;
    levels->prefab_LevelRow = &row->gameObject();
    levels->prefab_LevelUnit = &buildCell(templates->transform());
    levels->parent = &grid->transform();
    // After the grid, so that it starts once the cells are made.
    panel.addComponent<kit::MapRecordsPanel>()->grid = levels;
}

} // namespace ka::content
