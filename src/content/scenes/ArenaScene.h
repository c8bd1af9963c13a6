#pragma once

#include "content/effects/FighterEffects.h"
#include "content/fighter/FighterPrefab.h"
#include "content/fighter/FighterTuning.h"
#include "content/scenes/ArenaEnvironment.h"
#include "core/Scene.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/scene/GameObject.h"

#include <optional>
#include <vector>

namespace ka::content {

// Where a fighter starts: the point on the ground between its feet and the way it faces (degrees
// about the vertical, 0: +Z).
struct SpawnPoint {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
};

// What every map scene has besides its own ground and hazards.
struct ArenaPlan {
    Scene map = Scene::Rooftop;
    ArenaLook look;
    // The match manager's authored values.
    float delayEndGame = 2.0f;
    bool forceUpPlayer = false;
    bool forceUpBot = true;
    // The player's spawn first, then at least `botCount` more for the bots.
    std::vector<SpawnPoint> spawns;
    int botCount = 4;
    // The fighters' authored numbers on this map.
    FighterTuning tuning;
    engine::NavMeshBuildSettings navigation;
};

// What a caller may change on any map, for runs that need shorter or smaller matches.
struct MapOptions {
    // At most this many bots (the map's own count when unset or larger).
    std::optional<int> maxBots{};
};

// Builds the parts every map scene shares, around the map's own static world: first the layer
// matrix, the environment (sky, sun, camera), the shared effect templates and the groups the map
// fills; then, once the map has built its world and hazards, the navigation mesh, the match
// services, the spawn points, the battle HUD and the fighters.
class ArenaScene {
public:
    // Sets up the environment of `plan`, changed by `options`, and the empty groups; call from the
    // map's scene builder.
    explicit ArenaScene(ArenaPlan plan, const MapOptions& options = {});

    // Parent of the map's static solids and scenery.
    engine::Transform& world() { return m_world->transform(); }
    // Parent of the map's traps and kill zones.
    engine::Transform& hazards() { return m_hazards->transform(); }
    const ArenaPlan& plan() const { return m_plan; }
    engine::FollowCamera& camera() { return *m_camera; }
    // The effect and sound templates the fighters and the traps share, pooled by the scene.
    const FighterEffects& effects() const { return m_effects; }

    // Builds the navigation mesh from the world as built so far, the match manager with the map's
    // sound spawner and music, the pools, the spawn points, the battle HUD with the joystick, and
    // the player's fighter (followed by the camera) and the bots at their spawns.
    void finish();

private:
    void buildMatchServices();
    void buildSpawnPoints();
    void buildHud();
    void buildFighters();

    ArenaPlan m_plan;
    engine::FollowCamera* m_camera = nullptr;
    FighterEffects m_effects;
    SoundManager* m_soundManager = nullptr;
    engine::GameObject* m_world = nullptr;
    engine::GameObject* m_hazards = nullptr;
};

} // namespace ka::content
