#include "content/arena/TestArena.h"

#include "audio/SoundManager.h"
#include "content/scenes/ArenaHazards.h"
#include "core/PoolingManager.h"
#include "core/PoolingStartup.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Joystick.h"

#include <cmath>
#include <string>

namespace ka::content {

namespace {

using engine::GameObject;
using engine::Vec3;

void buildGround(float size) {
    GameObject* ground = GameObject::create("Ground");
    ground->setLayer(Layers::Ground);
    ground->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->addComponent<engine::BoxCollider>(Vec3(size, 1.0f, size));

    // Walkable is what the ground layer holds; built once the floor is in the physics world.
    GameObject* navigation = GameObject::create("NavMesh");
    navigation->addComponent<engine::NavMeshSurface>([] {
        engine::NavInputGeometry geometry;
        engine::PhysicsWorld::current().collectStaticTriangles(Layers::groundMask(), geometry.vertices,
                                                               geometry.indices);
        return geometry;
    });
}

// The void below the floor kills as the maps' voids do, so a fighter knocked off the edge is out
// of the match instead of falling for ever and holding the match open.
void buildKillZone(float size) {
    GameObject* below = GameObject::create("Void");
    KillZonePlacement placement;
    placement.center = Vec3(0.0f, -15.0f, 0.0f);
    placement.size = Vec3(4.0f * size, 10.0f, 4.0f * size);
    ArenaHazards::killZone(placement, below->transform());
}

GameManager* buildReferee(const FighterEffects& effects, float delayEndGame) {
    // Configured while inactive, as on the maps: the start-up pools are made when the component wakes.
    GameObject* pools = GameObject::create("PoolingManager");
    pools->setActive(false);
    pools->addComponent<Core::PoolingManager>();
    auto* startup = pools->addComponent<Core::PoolingStartup>();
    startup->startupEffects = effects.allEffects();
    startup->startupSoundEffects = effects.allSounds();
    pools->setActive(true);

    GameObject* referee = GameObject::create("GameManager");
    auto* match = referee->addComponent<GameManager>();
    match->SetDelayEndGame(delayEndGame);
    // Stunned fighters fly for everyone: the launch is the show of the game.
    match->SetForceUp(true, true);
    match->SetSoundManager(referee->addComponent<SoundManager>());
    return match;
}

} // namespace

TestArenaObjects TestArena::build(const TestArenaOptions& options) {
    setupLayerCollisions(engine::PhysicsWorld::current());
    TestArenaObjects arena;
    buildGround(options.size);
    buildKillZone(options.size);
    arena.effects = buildFighterEffects(nullptr);
    arena.match = buildReferee(arena.effects, options.tuning.delayEndGame);

    arena.joystick = GameObject::create("Joystick")->addComponent<engine::Joystick>();

    GameObject* cameraObject = GameObject::create("Camera");
    cameraObject->addComponent<engine::Camera>();
    arena.camera = cameraObject->addComponent<engine::FollowCamera>();

    // Fighters of one scene share one skin set.
    const std::vector<std::shared_ptr<const SkinInfo>> skins = buildFighterSkins();
    const int fighters = options.botCount + (options.withPlayer ? 1 : 0);
    for (int i = 0; i < fighters; ++i) {
        const bool isPlayer = options.withPlayer && i == 0;
        const float angle = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(fighters);
        FighterPrefabOptions fighter;
        fighter.isPlayer = isPlayer;
        fighter.effects = &arena.effects;
        fighter.soundManager = arena.match->gameObject().getComponent<SoundManager>();
        fighter.tuning = options.tuning;
        fighter.body.name = isPlayer ? std::string("Player") : "Bot" + std::to_string(arena.bots.size() + 1);
        fighter.body.position = Vec3(std::sin(angle), 0.0f, std::cos(angle)) * options.spawnRadius;
        // Facing the centre: the yaw of the direction back to the origin.
        fighter.body.facingYaw =
            engine::kRadToDeg * std::atan2(-fighter.body.position.x, -fighter.body.position.z);
        fighter.body.skins = skins;
        if (isPlayer) {
            arena.player = buildFighterPrefab(nullptr, fighter);
        } else {
            arena.bots.push_back(buildFighterPrefab(nullptr, fighter));
        }
    }
    if (arena.player.body.root != nullptr) {
        arena.camera->SetTarget(&arena.player.body.root->transform());
    }
    return arena;
}

void TestArena::registerWith(engine::SceneManager& scenes, TestArenaOptions options) {
    scenes.registerScene(std::string(kName), [options](engine::Scene&) { build(options); });
}

} // namespace ka::content
