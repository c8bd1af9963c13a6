#pragma once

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
    static void build(engine::Scene& scene);
    // Registers the builder under "Volcano".
    static void registerWith(engine::SceneManager& scenes);
};

} // namespace ka::content
