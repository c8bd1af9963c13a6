/*
 * Passes the lobby the map choice and the four maps the bot limit, so each can register itself
 * with the scene manager.
 */
#include "content/scenes/GameScenes.h"

#include "content/scenes/HockeyScene.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/RooftopScene.h"
#include "content/scenes/SpaceScene.h"
#include "content/scenes/VolcanoScene.h"

namespace ka::content {

void registerGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options) {
    // A set onlyMap narrows the lobby's draw to that one map; all four maps are still registered
    // below.
    MainScene::registerWith(scenes, options.onlyMap);
    const MapOptions maps{options.maxBots};
    RooftopScene::registerWith(scenes, maps);
    HockeyScene::registerWith(scenes, maps);
    SpaceScene::registerWith(scenes, maps);
    VolcanoScene::registerWith(scenes, maps);
}

} // namespace ka::content
