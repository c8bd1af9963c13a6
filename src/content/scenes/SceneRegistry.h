#pragma once

#include "platform/scene/SceneManager.h"

namespace ka::content {

// Registers every scene of the game under its name: the lobby "Main" and the maps "Rooftop",
// "Hockey", "Space" and "Volcano".
void registerScenes(engine::SceneManager& scenes);

} // namespace ka::content
