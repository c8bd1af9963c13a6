/*
 * Passes the scene manager to MainScene, which registers its own builder.
 */
#include "content/scenes/Scenes.h"

#include "content/scenes/MainScene.h"

namespace ka::content {

void registerScenes(engine::SceneManager& scenes) {
    MainScene::registerWith(scenes);
}

} // namespace ka::content
