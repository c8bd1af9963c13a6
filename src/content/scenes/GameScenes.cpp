#include "content/scenes/GameScenes.h"

#include "content/scenes/HockeyScene.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/RooftopScene.h"
#include "content/scenes/SpaceScene.h"
#include "content/scenes/VolcanoScene.h"

namespace ka::content {

void registerGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options) {
    MainScene::registerWith(scenes, options.onlyMap);
    RooftopScene::registerWith(scenes);
    HockeyScene::registerWith(scenes);
    SpaceScene::registerWith(scenes);
    VolcanoScene::registerWith(scenes);
}

} // namespace ka::content
