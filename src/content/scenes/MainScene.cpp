#include "content/scenes/MainScene.h"

#include "content/ui/UiBuilder.h"
#include "match/DontDestroyObject.h"
#include "match/LobbyManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/SafeArea.h"

#include <string>

namespace ka::content {

namespace {

const engine::Vec4 kPanelColor{0.06f, 0.08f, 0.14f, 0.75f};
const engine::Vec4 kStartColor{1.0f, 0.55f, 0.12f, 1.0f};

} // namespace

void MainScene::build(engine::Scene& scene) {
    buildWithRange(scene, {static_cast<int>(Scene::Rooftop), static_cast<int>(Scene::Volcano)});
}

void MainScene::buildWithRange(engine::Scene& /*scene*/, glm::ivec2 mapRange) {
    // First, so that the map loader finds the scene's own persistent object rather than making one.
    engine::GameObject::create("DontDestroyObject")->addComponent<DontDestroyObject>();

    // Drawn over the map scene's canvases: the map plays behind the lobby as its backdrop.
    engine::Canvas* canvas = UiBuilder::canvas("LobbyCanvas", 10);
    engine::RectTransform* safe = UiBuilder::panel("SafeArea", canvas->transform());
    safe->gameObject().addComponent<engine::SafeArea>();

    engine::Text* title = UiBuilder::text("Title", safe->transform(), {0.5f, 1.0f}, {0.0f, -50.0f},
                                          {1000.0f, 150.0f}, "KNOCKABOUT", 104);
    title->bold = true;

    engine::Image* levelPanel = UiBuilder::image("LevelPanel", safe->transform(), {0.0f, 1.0f},
                                                 {40.0f, -40.0f}, {240.0f, 130.0f}, kPanelColor);
    levelPanel->raycastTarget = false;
    UiBuilder::text("LevelCaption", levelPanel->transform(), {0.5f, 1.0f}, {0.0f, -8.0f}, {240.0f, 40.0f},
                    "LEVEL", 30);
    engine::Text* levelText = UiBuilder::text("LevelText", levelPanel->transform(), {0.5f, 0.0f},
                                              {0.0f, 8.0f}, {240.0f, 80.0f}, "1", 64);
    levelText->bold = true;

    engine::Button* start = UiBuilder::button("StartButton", safe->transform(), {0.5f, 0.0f}, {0.0f, 70.0f},
                                              {440.0f, 150.0f}, kStartColor, "START", 72);

    // Configured while inactive: its creation step already draws the map from RangeMapIndex.
    engine::GameObject* lobbyObject = engine::GameObject::create("LobbyManager");
    lobbyObject->setActive(false);
    LobbyManager* lobby = lobbyObject->addComponent<LobbyManager>();
    lobby->RangeMapIndex = mapRange;
    lobby->levelText = levelText;
    start->onClick.addListener(*lobby, &LobbyManager::OnStartGame);
    lobbyObject->setActive(true);
}

void MainScene::registerWith(engine::SceneManager& scenes, std::optional<Scene> onlyMap) {
    if (!onlyMap) {
        scenes.registerScene(std::string(kName), &MainScene::build);
        return;
    }
    const glm::ivec2 range{static_cast<int>(*onlyMap), static_cast<int>(*onlyMap)};
    scenes.registerScene(std::string(kName), [range](engine::Scene& scene) { buildWithRange(scene, range); });
}

} // namespace ka::content
