#include "content/scenes/ArenaScene.h"

#include "audio/SoundManager.h"
#include "content/Layers.h"
#include "content/scenes/ArenaBuilder.h"
#include "content/sounds/SoundLibrary.h"
#include "content/ui/BattleHud.h"
#include "core/PoolingManager.h"
#include "core/PoolingStartup.h"
#include "match/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Joystick.h"

#include <string>

namespace ka::content {

ArenaScene::ArenaScene(ArenaPlan plan) : m_plan(std::move(plan)) {
    setupLayerCollisions(engine::PhysicsWorld::current());
    m_camera = ArenaEnvironment::build(m_plan.look);
    m_world = ArenaBuilder::group("World");
    m_hazards = ArenaBuilder::group("Hazards");
}

void ArenaScene::finish() {
    ArenaBuilder::navMesh(world(), m_plan.navigation);
    buildMatchServices();
    buildSpawnPoints();
    buildHud();
}

void ArenaScene::buildMatchServices() {
    // The manager comes before any fighter, which registers with it when created.
    auto* manager = engine::GameObject::create("GameManager")->addComponent<GameManager>();
    manager->SetCurrentMap(m_plan.map);
    manager->SetDelayEndGame(m_plan.delayEndGame);
    manager->SetForceUp(m_plan.forceUpPlayer, m_plan.forceUpBot);

    engine::GameObject* pooling = engine::GameObject::create("PoolingManager");
    pooling->addComponent<Core::PoolingManager>();
    pooling->addComponent<Core::PoolingStartup>();

    manager->SetSoundManager(engine::GameObject::create("SoundManager")->addComponent<SoundManager>());

    // The battle music: the HUD switches it on when the match starts.
    engine::GameObject* music = engine::GameObject::create("MusicManager");
    auto* source = music->addComponent<engine::AudioSource>();
    source->setClip(SoundLibrary::clip("music_battle"));
    source->setLoop(true);
    source->setVolume(0.6f);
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
    UI_InGame* hud = BattleHud::build(nullptr);
    // On the HUD's canvas, so the stick only steers while the match runs.
    engine::Transform& canvas = hud->m_Canvas.get()->transform();
    engine::GameObject::create("Joystick", &canvas)->addComponent<engine::Joystick>();
}

} // namespace ka::content
