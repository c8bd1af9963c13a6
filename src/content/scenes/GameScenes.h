#pragma once

#include "core/Scene.h"
#include "platform/scene/SceneManager.h"

#include <optional>

namespace ka::content {

struct GameSceneOptions {
    // When set, the lobby always loads this map instead of drawing one.
    std::optional<Scene> onlyMap;
    // When set, every map plays with at most this many bots.
    std::optional<int> maxBots{};
};

// Registers every scene of the game: the lobby "Main" and the maps "Rooftop", "Hockey", "Space" and
// "Volcano".
void registerGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options = {});

} // namespace ka::content
