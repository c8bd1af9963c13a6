#include "content/scenes/MainScene.h"

#include "content/Layers.h"
#include "content/fighter/FighterBody.h"
#include "content/sounds/AudioBuilder.h"
#include "content/sounds/SoundLibrary.h"
#include "content/ui/LobbyGoldText.h"
#include "content/ui/UiBuilder.h"
#include "core/LocalDatabase.h"
#include "match/DontDestroyObject.h"
#include "match/LobbyManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ButtonHotkey.h"
#include "platform/ui/SafeArea.h"

#include <string>

namespace ka::content {

namespace {

const engine::Vec4 kPanelColor{0.06f, 0.08f, 0.14f, 0.75f};
const engine::Vec4 kStartColor{1.0f, 0.55f, 0.12f, 1.0f};
const engine::Vec4 kGoldColor{1.0f, 0.84f, 0.25f, 1.0f};
const engine::Vec4 kNoticeColor{1.0f, 0.45f, 0.35f, 1.0f};
constexpr float kPanelRadius = 22.0f;

const engine::Color kPodiumTop = engine::hexColor(0x2E9CCA);
const engine::Color kPodiumBase = engine::hexColor(0x29427A);
const engine::Color kPodiumRim = engine::hexColor(0xFFD23F);

// The stored choice, or `fallback` when the stored number names nothing (a damaged store must not
// keep the lobby from opening).
int storedChoice(SaveKey key, int fallback, int first, int count) {
    const int stored = LocalDatabase::LoadInt(toString(key), fallback);
    return stored >= first && stored < first + count ? stored : fallback;
}

engine::GameObject* solid(const char* name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                          const engine::Color& color, const engine::Vec3& localPosition) {
    engine::GameObject* object = engine::GameObject::create(name, &parent);
    object->transform().setLocalPosition(localPosition);
    object->addComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::create(color));
    return object;
}

// A labelled counter in a rounded panel; returns the value's label.
engine::Text* counterPanel(const char* name, engine::Transform& parent, const engine::Vec2& anchor,
                           const engine::Vec2& position, const char* caption,
                           const engine::Vec4& valueColor) {
    engine::Image* panel = UiBuilder::image(name, parent, anchor, position, {260.0f, 130.0f}, kPanelColor);
    panel->raycastTarget = false;
    panel->cornerRadius = kPanelRadius;
    UiBuilder::text(std::string(name) + "Caption", panel->transform(), {0.5f, 1.0f}, {0.0f, -8.0f},
                    {260.0f, 40.0f}, caption, 30);
    engine::Text* value = UiBuilder::text(std::string(name) + "Text", panel->transform(), {0.5f, 0.0f},
                                          {0.0f, 8.0f}, {260.0f, 80.0f}, "0", 64);
    value->bold = true;
    value->color = valueColor;
    return value;
}

} // namespace

void MainScene::build(engine::Scene& /*scene*/, std::optional<Scene> onlyMap) {
    // First, so that the map loader finds the scene's own persistent object rather than making one.
    engine::GameObject::create("DontDestroyObject")->addComponent<DontDestroyObject>();

    buildStage();
    AudioBuilder::music("LobbyMusic", {SoundLibrary::clip("music_lobby")});

    // Drawn over the map scene's canvases, which stay hidden until the match starts.
    engine::Canvas* canvas = UiBuilder::canvas("LobbyCanvas", 10);
    engine::RectTransform* safe = UiBuilder::panel("SafeArea", canvas->transform());
    safe->gameObject().addComponent<engine::SafeArea>();

    engine::Text* title = UiBuilder::text("Title", safe->transform(), {0.5f, 1.0f}, {0.0f, -50.0f},
                                          {1000.0f, 150.0f}, "KNOCKABOUT", 104);
    title->bold = true;

    // The store says why in the log; the player only needs to know before playing on.
    if (!LocalDatabase::SavingProblem().empty()) {
        UiBuilder::text("SaveNotice", safe->transform(), {0.5f, 1.0f}, {0.0f, -190.0f}, {1000.0f, 50.0f},
                        "Progress cannot be saved on this device", 30)
            ->color = kNoticeColor;
    }

    engine::Text* levelText =
        counterPanel("Level", safe->transform(), {0.0f, 1.0f}, {40.0f, -40.0f}, "LEVEL", engine::Vec4(1.0f));
    engine::Text* goldText =
        counterPanel("Gold", safe->transform(), {1.0f, 1.0f}, {-40.0f, -40.0f}, "GOLD", kGoldColor);
    goldText->gameObject().addComponent<LobbyGoldText>()->label = goldText;

    engine::Button* start = UiBuilder::button(std::string(kStartButton), safe->transform(), {0.5f, 0.0f},
                                              {0.0f, 70.0f}, {440.0f, 150.0f}, kStartColor, "START", 72);
    start->getComponent<engine::Image>()->cornerRadius = 75.0f;
    engine::ButtonHotkey* enter = start->gameObject().addComponent<engine::ButtonHotkey>();
    enter->key = engine::Key::Enter;
    enter->gamepadButton = engine::GamepadButton::Start;

    // Configured while inactive: its creation step already draws the map from RangeMapIndex.
    engine::GameObject* lobbyObject = engine::GameObject::create("LobbyManager");
    lobbyObject->setActive(false);
    LobbyManager* lobby = lobbyObject->addComponent<LobbyManager>();
    const Scene first = onlyMap.value_or(Scene::Rooftop);
    const Scene last = onlyMap.value_or(Scene::Volcano);
    lobby->RangeMapIndex = {static_cast<int>(first), static_cast<int>(last)};
    lobby->levelText = levelText;
    start->onClick.addListener(*lobby, &LobbyManager::OnStartGame);
    lobbyObject->setActive(true);
}

void MainScene::buildStage() {
    engine::GameObject* stage = engine::GameObject::create("LobbyStage");
    stage->transform().setPosition(kStagePosition);
    engine::Transform& at = stage->transform();

    engine::GameObject* podium =
        solid("Podium", at, engine::MeshBuilder::cylinder(1.0f, 0.35f), kPodiumTop, {0.0f, -0.175f, 0.0f});
    podium->setLayer(Layers::Ground);
    podium->addComponent<engine::BoxCollider>(engine::Vec3(1.6f, 0.35f, 1.6f));
    solid("PodiumRim", at, engine::MeshBuilder::torus(1.0f, 0.05f), kPodiumRim, {0.0f, -0.02f, 0.0f});
    solid("PodiumBase", at, engine::MeshBuilder::cylinder(1.35f, 0.3f), kPodiumBase, {0.0f, -0.5f, 0.0f});

    FighterBodyOptions fighter;
    fighter.name = std::string(kPreviewFighter);
    fighter.position = kStagePosition;
    fighter.skin = static_cast<SkinName>(storedChoice(SaveKey::SkinEquiped, 0, 0, kSkinCount));
    fighter.weapon = static_cast<WeaponName>(storedChoice(SaveKey::WeaponEquiped, 0, 0, 3));
    buildFighterBody(&at, fighter);

    // In front of the fighter, a little above its chest, looking at it.
    const engine::Vec3 eye = kStagePosition + engine::Vec3(0.0f, 1.5f, 5.2f);
    const engine::Vec3 target = kStagePosition + engine::Vec3(0.0f, 0.85f, 0.0f);
    engine::GameObject* cameraObject = engine::GameObject::create("LobbyCamera", &at);
    cameraObject->transform().setPositionAndRotation(eye, engine::lookRotation(target - eye));
    cameraObject->addComponent<engine::Camera>()->fieldOfView = 38.0f;

    engine::GameObject* sun = engine::GameObject::create("LobbyLight", &at);
    sun->transform().setRotation(engine::lookRotation(glm::normalize(engine::Vec3(-0.45f, -1.0f, -0.7f))));
    engine::Light* light = sun->addComponent<engine::Light>();
    light->shadowStrength = 0.45f;
}

void MainScene::registerWith(engine::SceneManager& scenes, std::optional<Scene> onlyMap) {
    scenes.registerScene(std::string(kName), [onlyMap](engine::Scene& scene) { build(scene, onlyMap); });
}

} // namespace ka::content
