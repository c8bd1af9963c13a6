#pragma once

#include "content/scenes/ArenaScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <string_view>

namespace ka::content {

// The map "Volcano": dark rock islands over a lake of lava under a smoking volcano. Fissures blink
// with flames, and glowing plates drop rocks and bursting lava bombs from above on whoever steps on
// them; whoever falls into the lava dies.
class VolcanoScene {
public:
    static constexpr std::string_view kName = "Volcano";

    // Builds the map's objects into the scene being loaded.
    static void build(engine::Scene& scene, const MapOptions& options = {});
    // Registers the builder under "Volcano".
    static void registerWith(engine::SceneManager& scenes, MapOptions options = {});
};

} // namespace ka::content
