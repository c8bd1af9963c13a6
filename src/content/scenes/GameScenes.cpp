#include "content/scenes/GameScenes.h"

#include "content/scenes/MainScene.h"

namespace ka::content {

void registerGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options) {
    MainScene::registerWith(scenes, options.onlyMap);
}

} // namespace ka::content
