#pragma once

#include "content/scenes/ArenaScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <string_view>

namespace ka::content {

// The map "Rooftop": a tar roof high above a city at sunset, with AC units, a water tank on the stair
// housing, an antenna mast and puffing vents; two jump pads fling fighters across the roof and over
// its open south edge, and whoever goes over the edge dies in the street far below.
class RooftopScene {
public:
    static constexpr std::string_view kName = "Rooftop";

    // Builds the map's objects into the scene being loaded.
    static void build(engine::Scene& scene, const MapOptions& options = {});
    // Registers the builder under "Rooftop".
    static void registerWith(engine::SceneManager& scenes, MapOptions options = {});
};

} // namespace ka::content
