#pragma once

#include "content/scenes/ArenaScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <string_view>

namespace ka::content {

// The map "Hockey": a slippery ice rink raised above the floor of an indoor arena, with goals,
// rubber bumpers on the boards and a giant puck gliding along the centre line. The near boards have
// two open bench doors, and whoever is knocked through them or over the boards falls into the pit
// round the rink and dies there.
class HockeyScene {
public:
    static constexpr std::string_view kName = "Hockey";

    // Builds the map's objects into the scene being loaded.
    static void build(engine::Scene& scene, const MapOptions& options = {});
    // Registers the builder under "Hockey".
    static void registerWith(engine::SceneManager& scenes, MapOptions options = {});
};

} // namespace ka::content
