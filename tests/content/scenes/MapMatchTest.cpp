#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "core/EventDispatcherExtension.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Joystick.h"
#include "ui/battle/UI_InGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What one match on a map came to.
struct MatchResult {
    int endGames = 0;
    int fighters = 0;
    int standing = 0;
    int killZoneDeaths = 0;
    float maxSpeed = 0.0f;
    float seconds = 0.0f;
};

constexpr float kStep = 0.02f;
// A match still running after this much game time counts as one that never ends.
constexpr float kMatchLimit = 180.0f;

int standing(const std::vector<Ref<ka::RagdollController>>& fighters) {
    int count = 0;
    for (const Ref<ka::RagdollController>& fighter : fighters) {
        count += fighter != nullptr && !fighter->IsDeath() ? 1 : 0;
    }
    return count;
}

MatchResult playMatch(const char* map, std::uint64_t seed) {
    testing_support::TempDataFolder data;
    EngineOptions options;
    options.seed = seed;
    Engine engine(options);
    ka::content::registerGameScenes(engine.scenes());
    engine.scenes().loadScene(map);
    engine.runFrames(2, kStep);

    MatchResult result;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::EndGame,
        ka::EventListener([&result](Component*, const ka::EventPayload&) { ++result.endGames; }));
    ka::GameManager* match = ka::GameManager::Instance();
    const std::vector<Ref<ka::RagdollController>> fighters = match->GetPlayers();
    result.fighters = static_cast<int>(fighters.size());
    const std::vector<Rigidbody*> bodies = engine.findObjectsOfType<Rigidbody>(true);

    // As the lobby's start button would: the HUD starts the match.
    engine.findObjectOfType<ka::UI_InGame>(true)->OnStartGame();
    ka::content::Autopilot pilot;

    // On to the end of the fight: after a lost result the bots fight on to the last one standing.
    while ((result.endGames == 0 || standing(fighters) > 1) && result.seconds < kMatchLimit) {
        pilot.steer();
        engine.tick(kStep);
        result.seconds += kStep;
        for (const Rigidbody* body : bodies) {
            if (!isNone(body)) {
                result.maxSpeed = std::max(result.maxSpeed, glm::length(body->velocity()));
            }
        }
    }
    // Long enough for a second announcement, were there one.
    engine.runFor(3.0f, kStep);
    result.standing = standing(fighters);
    for (const Ref<ka::RagdollController>& entry : fighters) {
        const ka::RagdollController* fighter = entry.get();
        if (fighter != nullptr && fighter->IsDeath() && fighter->Health() > 0) {
            // Only a kill zone ends a fighter without taking its health.
            ++result.killZoneDeaths;
        }
    }
    return result;
}

class MapMatchTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MapMatchTest, SeededMatchesEndOnceWithOneStandingAndTheKillZonesClaimFighters) {
    int killZoneDeaths = 0;
    for (const std::uint64_t seed : {11u, 12u, 13u, 14u}) {
        const MatchResult result = playMatch(GetParam(), seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(result.endGames, 1) << "after " << result.seconds << " s";
        EXPECT_GE(result.fighters, 4) << "the player and at least three bots";
        EXPECT_LE(result.standing, 1) << "every fighter is down but the last one standing";
        // The hardest push a map gives is Volcano's blast at point-blank on a lone body, a fallen
        // fighter's 8 kg hips: 450 N s, 56 m/s.
        EXPECT_LT(result.maxSpeed, 60.0f) << "a body left the arena at an absurd speed";
        killZoneDeaths += result.killZoneDeaths;
        std::printf(
            "[ %s seed %llu ] %.1f s, %d of %d standing, %d claimed by kill zones, top speed %.1f m/s\n",
            GetParam(), static_cast<unsigned long long>(seed), result.seconds, result.standing,
            result.fighters, result.killZoneDeaths, result.maxSpeed);
    }
    EXPECT_GT(killZoneDeaths, 0) << "nobody fell to the map's kill zones";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapMatchTest, ::testing::Values("Rooftop", "Hockey", "Space", "Volcano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
