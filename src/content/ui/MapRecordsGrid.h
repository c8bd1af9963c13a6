#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace ka::content {

// The map-records panel's content: the kit's level grid with one cell per map, two cells a row.
// A cell shows the map's name, its number, three star sockets with a gold star in each won (one
// star a won match, up to three), and a NEXT MATCH tag on the map the lobby has loaded; a map never
// won is greyed out. A line below says how stars are won.
class MapRecordsGrid {
public:
    // The maps the grid has cells for: every arena of the game.
    static constexpr int kMapCount = 4;

    // Builds the grid into the panel's list frame `frame`; its components go on `panel`, which
    // starts inactive, so that the cells are made from the stored records when it is first opened.
    static void build(engine::GameObject& panel, engine::Transform& frame);
};

} // namespace ka::content
