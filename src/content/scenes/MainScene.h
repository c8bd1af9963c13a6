#pragma once

#include "match/Scene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace ka::content {

// The lobby scene "Main": the persistent start-up object, the map loader (drawing from every map,
// Rooftop to Volcano) and a canvas over the map with the title, the player's level and the start
// button, which starts the match.
class MainScene {
public:
    static constexpr std::string_view kName = "Main";

    // Builds the lobby's objects into the scene being loaded.
    static void build(engine::Scene& scene);
    // Registers the builder under "Main". With `onlyMap` the lobby always loads that map (the
    // simulator's --map); otherwise it draws from every map.
    static void registerWith(engine::SceneManager& scenes, std::optional<Scene> onlyMap = std::nullopt);

private:
    static void buildWithRange(engine::Scene& scene, glm::ivec2 mapRange);
};

} // namespace ka::content
