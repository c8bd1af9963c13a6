/*
 * Loads each of four maps into a fresh engine and checks the hazards found in the running scene.
 * One test pools its finds over all the maps, so a kind of trap has to stand on at least one of
 * them, not on each. The other runs once per map and ticks the engine without starting a match. It
 * gathers evidence frame by frame and judges it only after the last tick.
 */
#include "content/scenes/GameScenes.h"
#include "hazards/FlameControl.h"
#include "hazards/SmokeControl.h"
#include "hazards/StunSource.h"
#include "hazards/StunTrap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kMaps[] = {"Rooftop", "Hockey", "Space", "Volcano"};

void load(Engine& engine, const char* map) {
    ka::content::registerGameScenes(engine.scenes());
    engine.scenes().loadScene(map);
    engine.runFrames(2, 0.02f);
}

TEST(MapHazardsTest, EveryTrapKindStandsOnSomeMap) {
    testing_support::TempDataFolder data;
    std::set<std::string> kinds;
    bool normalSource = false, explosiveSource = false, resettingTrap = false;
    for (const char* map : kMaps) {
        Engine engine;
        load(engine, map);
        for (const Component* component : engine.components()) {
            kinds.insert(std::string(component->typeName()));
        }
        for (const ka::StunSource* source : engine.findObjectsOfType<ka::StunSource>(true)) {
            // The flags are or-ed over sources and maps, so one source of each type anywhere is
            // enough.
            normalSource |= source->m_TrapType == ka::StunSource::StunTrapType::Normal;
            explosiveSource |= source->m_TrapType == ka::StunSource::StunTrapType::Explosion;
        }
        for (const ka::StunTrap* trap : engine.findObjectsOfType<ka::StunTrap>(true)) {
            // Both conditions have to hold for the same trap; a resetting trap without sources
            // does not count.
            resettingTrap |= trap->reset && !trap->Sources.empty();
        }
    }
    for (const char* kind : {"JumpTrap", "RubberTrap", "TrapMovement", "DeathTrigger", "FlameControl",
                             "SmokeControl", "StunTrap", "StunSource"}) {
        EXPECT_TRUE(kinds.count(kind)) << kind;
    }
    EXPECT_TRUE(normalSource && explosiveSource && resettingTrap);
}

class MapMovingPartsTest : public ::testing::TestWithParam<const char*> {};

// Before any match: platforms follow their paths, vents puff and fissures blink on their own.
TEST_P(MapMovingPartsTest, PlatformsMoveVentsPuffAndFlamesBlinkFromTheStart) {
    testing_support::TempDataFolder data;
    Engine engine;
    load(engine, GetParam());
    struct Travel {
        Transform* platform;
        Vec3 start;
        float farthest = 0.0f;
    };
    std::vector<Travel> platforms;
    for (Rigidbody* body : engine.findObjectsOfType<Rigidbody>(true)) {
        const std::string& name = body->gameObject().name();
        if (name == "MovingPlatform" || name == "VentCap") {
            platforms.push_back({&body->transform(), body->transform().position()});
        }
    }
    const std::vector<ka::SmokeControl*> smokes = engine.findObjectsOfType<ka::SmokeControl>(true);
    std::set<const ka::SmokeControl*> puffed;
    bool flamesLit = false;
    // 250 ticks of 0.02 s give every part 5 s of game time to show itself.
    for (int frame = 0; frame < 250; ++frame) {
        engine.tick(0.02f);
        for (Travel& travel : platforms) {
            // Keeps the largest distance, not the last one: a platform that travels 3 units out
            // and is back at its start on the final frame still scores 3.
            travel.farthest =
                std::max(travel.farthest, glm::distance(travel.platform->position(), travel.start));
        }
        for (const ka::SmokeControl* smoke : smokes) {
            if (smoke->getComponent<ParticleEmitter>()->particleCount() > 0) {
                puffed.insert(smoke);
            }
        }
        // Searched anew in each frame, unlike the smokes. The first spawner is read only while
        // isPlaying holds, so a playing flame needs at least one spawner.
        for (const ka::FlameControl* flame : engine.findObjectsOfType<ka::FlameControl>()) {
            flamesLit |= flame->isPlaying && flame->flameSpawners.front()->particleCount() > 0;
        }
    }
    for (const Travel& travel : platforms) {
        EXPECT_GT(travel.farthest, 0.1f) << travel.platform->gameObject().name() << " stays put";
    }
    for (const ka::SmokeControl* smoke : smokes) {
        // A stun source's dust waits for it to drop; a vent's cap lands on its pipe by itself.
        if (smoke->gameObject().name() == "VentCap") {
            EXPECT_TRUE(puffed.count(smoke)) << "a vent never puffs";
        }
    }
    // Checks both directions: a map with flames must have lit one, and on a map without any both
    // sides are false.
    EXPECT_EQ(flamesLit, !engine.findObjectsOfType<ka::FlameControl>().empty());
}

// The map's name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Maps, MapMovingPartsTest, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
