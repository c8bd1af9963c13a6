/*
 * Times the game logic of a running match with simple one-capsule bodies in place of full
 * ragdolls. The set-up lays a floor with a matching navigation mesh, places fighters in a ring,
 * starts the match and lets it run before the timed ticks. Settings go to a scratch folder
 * meanwhile, so the order matters: the folder is switched before the engine exists and restored
 * after it is gone.
 */
#include "audio/SoundHandle.h"
#include "fighter/EnemyHandle.h"
#include "fighter/Movement.h"
#include "fighter/PowerUpHandle.h"
#include "fighter/RagdollController.h"
#include "fighter/StunHandle.h"
#include "match/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

// The floor's layer number. The fighters' ground and off-map masks are built from it with
// layerBit, so floor and masks must change together.
constexpr int kGround = 8;

std::shared_ptr<const AnimatorController> fighterParameters() {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Attack");
    controller->addFloat("SpeedFactor", 1.0f);
    controller->addBool("Walk");
    // The single state has no clip, so the controller supplies parameters but no motion to sample.
    controller->addState("Idle", nullptr);
    return controller;
}

// A fighter's logic on a one-capsule body: state, locomotion, brain, stun, sounds, power-ups.
void addFighter(const std::string& name, bool isPlayer, const Vec3& position,
                const std::shared_ptr<const AnimatorController>& parameters) {
    GameObject* object = GameObject::create(name);
    // The object stays inactive until the links below are filled in, so its components go live
    // with their references already set.
    object->setActive(false);
    object->transform().setPosition(position);
    auto* body = object->addComponent<Rigidbody>();
    body->setMass(60.0f);
    body->setFreezeRotation(true, true, true);
    object->addComponent<CapsuleCollider>(0.3f, 1.8f, 1);
    auto* animator = object->addComponent<Animator>(parameters);
    auto* movement = object->addComponent<ka::Movement>();
    auto* stun = object->addComponent<ka::StunHandle>();
    auto* sound = object->addComponent<ka::SoundHandle>();
    auto* powerUp = object->addComponent<ka::PowerUpHandle>();
    auto* agent = object->addComponent<NavMeshAgent>();
    auto* brain = object->addComponent<ka::EnemyHandle>();
    auto* fighter = object->addComponent<ka::RagdollController>();
    movement->m_IsPlayer = isPlayer;
    movement->m_Controller = fighter;
    movement->m_GroundLayer = static_cast<int>(layerBit(kGround));
    movement->playerPhysic = body;
    // With a single capsule there are no separate bones, so the same rigidbody serves as
    // playerPhysic, hip and m_root.
    movement->hip = body;
    movement->m_Anim = animator;
    movement->m_Navmesh = agent;
    movement->m_EnemyHandle = brain;
    brain->m_Movement = movement;
    brain->m_Controller = fighter;
    brain->m_Navmesh = agent;
    fighter->m_Movement = movement;
    fighter->m_Stun = stun;
    fighter->m_Sound = sound;
    fighter->m_PowerUp = powerUp;
    fighter->m_root = body;
    fighter->m_OutMapDetected = static_cast<int>(layerBit(kGround));
    fighter->m_Health = 100;
    object->setActive(true);
}

// One 0.02 s frame (one physics step) of a match of eight fighters on a 40 m floor: seven bots chasing
// the nearest fighter with their path agents, every fighter's ground and off-map rays, mana and freezes.
void BM_FighterLogicFrame(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "knockabout-bench-fighter";
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = DataFolder::path();
    // Closed before the folder changes, so that a store already open on the previous folder is not
    // carried over to the scratch one.
    SettingsStore::close();
    DataFolder::setPath(folder);
    {
        // The inner block destroys the engine before the store is closed and the folder deleted,
        // so anything saved during teardown still lands in the scratch folder.
        Engine engine;
        GameObject* ground = GameObject::create("Ground");
        ground->setLayer(kGround);
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, level with the
        // navigation mesh.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>(Vec3(40, 1, 40));
        NavInputGeometry floor;
        floor.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
        // Two triangles cover the square. Both are wound so that their normals point up: for 0, 2,
        // 1 the cross product of the edges is (0, 1600, 0).
        floor.indices = {0, 2, 1, 0, 3, 2};
        Engine::current().system<NavigationWorld>().build(floor);
        const auto parameters = fighterParameters();
        const int fighters = static_cast<int>(state.range(0));
        for (int i = 0; i < fighters; ++i) {
            // Eight fighters stand 45 degrees apart on a circle of radius 12: the player at (12,
            // 0.9, 0), fighter 2 at about (0, 0.9, 12). The height 0.9 is half the capsule's 1.8,
            // so the feet touch the floor.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(fighters);
            addFighter(i == 0 ? "Player" : "Bot", i == 0, {12 * std::cos(angle), 0.9f, 12 * std::sin(angle)},
                       parameters);
        }
        engine.tick(0.02f);
        ka::GameManager::Instance()->StartGame();
        // Fifty frames of 0.02 s are one second of play, which keeps the start of the match out of
        // the timing.
        engine.runFrames(50, 0.02f);
        for (auto _ : state) {
            engine.tick(0.02f);
        }
    }
    SettingsStore::close();
    // The old path is restored before the scratch folder is removed, so DataFolder is not left
    // pointing at a deleted directory.
    DataFolder::setPath(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FighterLogicFrame)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
