#pragma once

#include "content/effects/FighterEffects.h"
#include "content/fighter/FighterPrefab.h"

#include <string_view>
#include <vector>

namespace engine {
class FollowCamera;
class Joystick;
class Scene;
class SceneManager;
} // namespace engine

namespace ka {
class GameManager;
}

namespace ka::content {

// How to build the test arena.
struct TestArenaOptions {
    // Bots besides the player's fighter.
    int botCount = 3;
    // Side of the square floor, metres.
    float size = 30.0f;
    // Distance of the spawn points from the centre, metres.
    float spawnRadius = 5.0f;
    // Put the player's fighter in (false: bots only).
    bool withPlayer = true;
    FighterTuning tuning;
};

// What the arena is made of, for tests and tools that drive it.
struct TestArenaObjects {
    GameManager* match = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::FollowCamera* camera = nullptr;
    FighterEffects effects;
    // Null body.root when built without the player.
    FighterPrefab player;
    std::vector<FighterPrefab> bots;
};

// A flat square on the ground layer with a navigation mesh over it, the match referee, the effect
// and sound pools, a joystick, a following camera, the player's fighter and N bots on a ring of
// spawn points facing the centre. Not a game map: it has no traps, no HUD and no edge hazards, so
// that whole matches can be run and compared headless. The match is not started.
class TestArena {
public:
    static constexpr std::string_view kName = "TestArena";

    // Builds the arena into the active scene.
    static TestArenaObjects build(const TestArenaOptions& options = {});
    // Registers a builder under "TestArena" that builds the arena with `options`.
    static void registerWith(engine::SceneManager& scenes, TestArenaOptions options = {});
};

} // namespace ka::content
