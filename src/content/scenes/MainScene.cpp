#include "content/scenes/MainScene.h"

#include "analytics/AnalyticsSetup.h"
#include "content/Layers.h"
#include "content/fighter/FighterBody.h"
#include "content/fighter/FighterSkins.h"
#include "content/sounds/AudioBuilder.h"
#include "content/sounds/SoundLibrary.h"
#include "content/ui/LobbyMenus.h"
#include "core/LocalDatabase.h"
#include "fighter/ChangeSkin.h"
#include "fighter/ChangeWeapon.h"
#include "match/DontDestroyObject.h"
#include "match/LobbyManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "template/SaveData.h"
#include "template/SettingContrroller.h"
#include "ui/menus/ScrollTexture.h"
#include "ui/menus/UI_SkinCharacterRender.h"

#include <algorithm>
#include <string>

namespace ka::content {

namespace {

const engine::Color kPodiumTop = engine::hexColor(0x2E9CCA);
const engine::Color kPodiumBase = engine::hexColor(0x29427A);
const engine::Color kPodiumRim = engine::hexColor(0xFFD23F);
const engine::Color kBackdropBase = engine::hexColor(0x243879);
const engine::Color kBackdropDots = engine::hexColor(0x3050A8);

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

// A tile of soft dots on a rows-offset grid, smoothly edged so that it stays calm while it scrolls.
std::shared_ptr<engine::Texture> dotTile() {
    constexpr int kSize = 128;
    engine::Bitmap pixels(kSize, kSize);
    const engine::Vec2 centres[] = {{32.0f, 32.0f}, {96.0f, 96.0f}};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float cover = 0.0f;
            for (const engine::Vec2& centre : centres) {
                // Distance to the nearest copy of the centre, so the tile repeats seamlessly.
                engine::Vec2 d = glm::abs(
                    engine::Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre);
                d = glm::min(d, engine::Vec2(static_cast<float>(kSize)) - d);
                cover = std::max(cover, glm::clamp(14.0f - glm::length(d), 0.0f, 1.0f));
            }
            pixels.setPixel(x, y, glm::mix(kBackdropBase, kBackdropDots, cover));
        }
    }
    return engine::Texture::fromBitmap(std::move(pixels));
}

// The wall behind the podium: dots drifting slowly up and across, filling the picture behind the
// fighter at any screen shape.
void buildBackdrop(engine::Transform& stage) {
    constexpr float kWidth = 48.0f;
    constexpr float kHeight = 28.0f;
    constexpr float kTile = 1.6f;
    auto material = engine::Material::create(engine::Color(1.0f), engine::Material::Shading::Unlit);
    material->texture = dotTile();
    material->textureScale = {kWidth / kTile, kHeight / kTile};
    engine::GameObject* wall = engine::GameObject::create("Backdrop", &stage);
    wall->transform().setLocalPosition({0.0f, 4.0f, -7.0f});
    // The plane faces +Y; turned a quarter round X it faces the camera.
    wall->transform().setLocalRotation(engine::eulerDegrees(90.0f, 0.0f, 0.0f));
    engine::MeshRenderer* renderer =
        wall->addComponent<engine::MeshRenderer>(engine::MeshBuilder::plane({kWidth, kHeight}), material);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    ScrollTexture* scroll = wall->addComponent<ScrollTexture>();
    scroll->scrollSpeedX = 0.04f;
    scroll->scrollSpeedY = 0.06f;
}

} // namespace

void MainScene::build(engine::Scene& /*scene*/, std::optional<Scene> onlyMap) {
    // First, so that the map loader finds the scene's own persistent object rather than making one.
    // The analytics bootstrap rides on it: it must outlive the lobby, or the match that the lobby
    // hands over to would be left without one (a map's own copy gives way to it when it loads).
    engine::GameObject* persistent = engine::GameObject::create("DontDestroyObject");
    persistent->addComponent<DontDestroyObject>();
    persistent->addComponent<AnalyticsSetup>();
    // The kit's store, on its own object: it moves itself to the survive-scene-loads scene and stores
    // the first-run values on the first start; a reloaded lobby's copy gives way to it.
    engine::GameObject::create("SaveData")->addComponent<kit::SaveData>();
    kit::SettingContrroller::ApplyStoredVolumes();

    const LobbyMenus::Preview preview = buildStage();
    AudioBuilder::music("LobbyMusic", {SoundLibrary::clip("music_lobby")});

    const LobbyMenus::Built menus = LobbyMenus::build(kStartButton, preview);

    // Configured while inactive: its creation step already draws the map from RangeMapIndex.
    engine::GameObject* lobbyObject = engine::GameObject::create("LobbyManager");
    lobbyObject->setActive(false);
    LobbyManager* lobby = lobbyObject->addComponent<LobbyManager>();
    const Scene first = onlyMap.value_or(Scene::Rooftop);
    const Scene last = onlyMap.value_or(Scene::Volcano);
    lobby->RangeMapIndex = {static_cast<int>(first), static_cast<int>(last)};
    lobby->levelText = menus.levelText;
    menus.startButton->onClick.addListener(*lobby, &LobbyManager::OnStartGame);
    lobbyObject->setActive(true);
}

LobbyMenus::Preview MainScene::buildStage() {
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
    const FighterBody body = buildFighterBody(&at, fighter);
    // The shop dresses and arms the preview as the player selects entries, and nudges it.
    LobbyMenus::Preview preview;
    preview.changeSkin = body.root->addComponent<ChangeSkin>();
    preview.changeSkin->skins = buildFighterSkins();
    preview.changeSkin->IsRandom = false;
    preview.changeSkin->IsAutoChange = false;
    preview.changeSkin->ChooseSkin = fighter.skin;
    for (engine::MeshRenderer* renderer : body.renderers) {
        preview.changeSkin->meshs.push_back(renderer);
    }
    preview.changeWeapon = body.weaponHand->addComponent<ChangeWeapon>();
    for (const WeaponTemplate& weapon : body.weapons.weapons) {
        preview.changeWeapon->Weapons.push_back(std::make_shared<const WeaponInfo>(weapon.info));
    }
    // Disabled, so that it never arms the preview with a random weapon of its own (nor draws from
    // the game's random numbers): it holds the built weapon until the shop changes it.
    preview.changeWeapon->CurrentWeapon = body.heldWeapon;
    preview.changeWeapon->setEnabled(false);
    preview.nudge = body.root->addComponent<UI_SkinCharacterRender>();
    preview.nudge->m_CharacterRoot = body.root->getComponent<engine::Rigidbody>();
    preview.nudge->selectedForce = {0.0f, 1.5f, -0.6f};

    // In front of the fighter, a little above its chest, looking at it.
    const engine::Vec3 eye = kStagePosition + engine::Vec3(0.0f, 1.5f, 5.2f);
    const engine::Vec3 target = kStagePosition + engine::Vec3(0.0f, 0.85f, 0.0f);
    engine::GameObject* cameraObject = engine::GameObject::create("LobbyCamera", &at);
    cameraObject->transform().setPositionAndRotation(eye, engine::lookRotation(target - eye));
    engine::Camera* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = 38.0f;
    // Upright, the view widens to keep the fighter and the podium whole under the title.
    camera->minimumAspect = 0.9f;

    buildBackdrop(at);

    engine::GameObject* sun = engine::GameObject::create("LobbyLight", &at);
    sun->transform().setRotation(engine::lookRotation(glm::normalize(engine::Vec3(-0.45f, -1.0f, -0.7f))));
    engine::Light* light = sun->addComponent<engine::Light>();
    light->shadowStrength = 0.45f;
    return preview;
}

void MainScene::registerWith(engine::SceneManager& scenes, std::optional<Scene> onlyMap) {
    scenes.registerScene(std::string(kName), [onlyMap](engine::Scene& scene) { build(scene, onlyMap); });
}

} // namespace ka::content
