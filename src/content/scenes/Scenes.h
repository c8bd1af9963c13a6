#pragma once

#include "platform/scene/SceneManager.h"

namespace ka::content {

// Registers the builder of every scene of the game with `scenes`: the lobby "Main" and each arena
// map, under their Scene names.
void registerScenes(engine::SceneManager& scenes);

} // namespace ka::content
