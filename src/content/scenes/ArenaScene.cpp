#include "content/scenes/ArenaScene.h"

#include "analytics/AnalyticsSetup.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "content/Layers.h"
#include "content/effects/HurtLook.h"
#include "content/effects/SpinSwirl.h"
#include "content/fighter/FighterSkins.h"
#include "content/scenes/ArenaBuilder.h"
#include "content/sounds/SoundLibrary.h"
#include "content/ui/BattleHud.h"
#include "content/ui/MapRecordsGrid.h"
#include "content/ui/SkinCatalogue.h"
#include "core/PoolingManager.h"
#include "core/PoolingStartup.h"
#include "fighter/RagdollController.h"
#include "fighter/SkillHandle.h"
#include "match/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Joystick.h"
#include "template/MapRecord.h"
#include "template/PlayerVibration.h"

#include <algorithm>
#include <string>

namespace ka::content {

ArenaScene::ArenaScene(ArenaPlan plan, const MapOptions& options) : m_plan(std::move(plan)) {
    if (options.maxBots) {
        m_plan.botCount = std::clamp(*options.maxBots, 0, m_plan.botCount);
    }
    setupLayerCollisions(engine::PhysicsWorld::current());
    m_camera = ArenaEnvironment::build(m_plan.look);
    m_effects = buildFighterEffects(nullptr);
    m_world = ArenaBuilder::group("World");
    m_hazards = ArenaBuilder::group("Hazards");
}

void ArenaScene::finish() {
    ArenaBuilder::navMesh(world(), m_plan.navigation);
    buildMatchServices();
    buildSpawnPoints();
    buildHud();
    buildFighters();
}

void ArenaScene::buildMatchServices() {
    // The analytics bootstrap of a map played on its own; after the lobby, the lobby's lives on and
    // this copy gives way to it.
    engine::GameObject::create("AnalyticsSetup")->addComponent<AnalyticsSetup>();

    // The manager comes before any fighter, which registers with it when created.
    auto* manager = engine::GameObject::create("GameManager")->addComponent<GameManager>();
    manager->SetCurrentMap(m_plan.map);
    manager->SetDelayEndGame(m_plan.delayEndGame);
    manager->SetForceUp(m_plan.forceUpPlayer, m_plan.forceUpBot);
    // The player feels the hits it takes and its death, while the vibration switch is on.
    manager->gameObject().addComponent<kit::PlayerVibration>();
    // A won match adds a star to this map's record in the lobby's map records.
    kit::MapRecord* record = manager->gameObject().addComponent<kit::MapRecord>();
    record->map = m_plan.map;
    record->mapCount = MapRecordsGrid::kMapCount;

    // Configured while inactive: the start-up pools are made when the component wakes.
    engine::GameObject* pooling = engine::GameObject::create("PoolingManager");
    pooling->setActive(false);
    pooling->addComponent<Core::PoolingManager>();
    auto* startup = pooling->addComponent<Core::PoolingStartup>();
    startup->startupEffects = m_effects.allEffects();
    startup->startupSoundEffects = m_effects.allSounds();
    pooling->setActive(true);

    m_soundManager = engine::GameObject::create("SoundManager")->addComponent<SoundManager>();
    manager->SetSoundManager(m_soundManager);

    // The battle music, switched on by the HUD when the match starts.
    engine::GameObject* music = engine::GameObject::create("MusicManager");
    music->addComponent<engine::AudioSource>()->setVolume(0.6f);
    music->addComponent<MusicManager>()->Clips = {SoundLibrary::clip("music_battle"),
                                                  SoundLibrary::clip("music_showdown")};
    manager->SetMusicManager(music);
}

void ArenaScene::buildSpawnPoints() {
    engine::GameObject* group = ArenaBuilder::group("SpawnPoints");
    for (std::size_t i = 0; i < m_plan.spawns.size(); ++i) {
        engine::GameObject* point = engine::GameObject::create(
            i == 0 ? "PlayerSpawn" : "BotSpawn" + std::to_string(i), &group->transform());
        point->transform().setPositionAndRotation(m_plan.spawns[i].position,
                                                  engine::eulerDegrees(0.0f, m_plan.spawns[i].yaw, 0.0f));
    }
}

void ArenaScene::buildHud() {
    UI_InGame* hud = BattleHud::build(SkinCatalogue::skins());
    // On the HUD's canvas, so the stick only steers while the match runs.
    engine::Transform& canvas = hud->m_Canvas.get()->transform();
    engine::GameObject::create("Joystick", &canvas)->addComponent<engine::Joystick>();
}

void ArenaScene::buildFighters() {
    // Fighters of one scene share one skin set.
    const std::vector<std::shared_ptr<const SkinInfo>> skins = buildFighterSkins();
    engine::GameObject* group = ArenaBuilder::group("Fighters");
    const int count = std::min(m_plan.botCount + 1, static_cast<int>(m_plan.spawns.size()));
    for (int i = 0; i < count; ++i) {
        FighterPrefabOptions options;
        options.isPlayer = i == 0;
        options.effects = &m_effects;
        options.soundManager = m_soundManager;
        options.tuning = m_plan.tuning;
        options.body.name = i == 0 ? std::string("Player") : "Bot" + std::to_string(i);
        options.body.position = m_plan.spawns[static_cast<std::size_t>(i)].position;
        options.body.facingYaw = m_plan.spawns[static_cast<std::size_t>(i)].yaw;
        options.body.skins = skins;
        FighterPrefab fighter = buildFighterPrefab(&group->transform(), options);
        auto* hurt = fighter.body.root->addComponent<HurtLook>();
        hurt->fighter = fighter.controller;
        if (i == 0) {
            hurt->barFill = engine::hexColor(0x43A047);
        }
        buildSpinSwirl(*fighter.body.root, *fighter.skill, m_soundManager);
        if (i == 0) {
            m_camera->SetTarget(&fighter.body.root->transform());
        }
    }
}

} // namespace ka::content
