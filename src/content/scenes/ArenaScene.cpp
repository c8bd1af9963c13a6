#include "content/scenes/ArenaScene.h"

#include "content/scenes/ArenaBuilder.h"
#include "core/PoolingManager.h"
#include "core/PoolingStartup.h"
#include "match/GameManager.h"

#include <string>

namespace ka::content {

ArenaScene::ArenaScene(ArenaPlan plan) : m_plan(std::move(plan)) {
    m_camera = ArenaEnvironment::build(m_plan.look);
    m_world = ArenaBuilder::group("World");
    m_hazards = ArenaBuilder::group("Hazards");
}

void ArenaScene::finish() {
    ArenaBuilder::navMesh(world(), m_plan.navigation);
    buildMatchServices();
    buildSpawnPoints();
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

} // namespace ka::content
