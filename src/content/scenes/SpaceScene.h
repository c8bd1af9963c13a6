#pragma once

#include "content/scenes/ArenaScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <string_view>

namespace ka::content {

// The map "Space": metal platforms with glowing edges floating among the stars beside a ringed
// planet, joined by narrow bridges, with two hover discs that carry riders out into the void and
// back. Whoever falls off floats away: the zone below switches their gravity off and pushes them
// out into space.
class SpaceScene {
public:
    static constexpr std::string_view kName = "Space";

    // Builds the map's objects into the scene being loaded.
    static void build(engine::Scene& scene, const MapOptions& options = {});
    // Registers the builder under "Space".
    static void registerWith(engine::SceneManager& scenes, MapOptions options = {});
};

} // namespace ka::content
