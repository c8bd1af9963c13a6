#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "template/LevelController.h"

#include <string_view>

namespace ka::kit {

// The lobby's map records: the kit's level grid (LevelController) with one cell per map, the map's
// Scene number as the level's (see MapRecord). Each cell is named after its map in its child text
// kMapName, shows the stars the player has won there, and the map the lobby has loaded for the
// next match is the focused one (what the kit's own focus, "the next level to play", means in a
// game whose maps come in random order). Added to the grid's object after the grid, so that it
// starts once the cells are made.
class MapRecordsPanel final : public engine::Component {
    KA_COMPONENT(MapRecordsPanel)
public:
    // The child text of a cell that shows its map's name.
    static constexpr std::string_view kMapName = "MapName";

    // The grid; the LevelController on its own object when unset.
    engine::Ref<LevelController> grid;

    // Names the cells and focuses the next match's map.
    void Start() override;
    // Shows every cell's stored stars and clearing, named after its map, with `nextMap` (a Scene
    // number; 0 for none) focused; a cell neither won nor next gets its spr_NotClear background.
    void ShowRecords(int nextMap);
};

} // namespace ka::kit
