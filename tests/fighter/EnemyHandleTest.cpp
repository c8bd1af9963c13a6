/*
 * Runs bots over a navigation mesh that matches the physics floor, to check whom they choose and
 * how they approach. The fixture builds floor and mesh first; each test then places its fighters,
 * starts the match and lets simulated time pass. Nothing moves toward a target until StartGame is
 * called.
 */
#include "fighter/EnemyHandle.h"

#include "PhysicalFighter.h"
#include "match/GameManager.h"
#include "platform/navigation/NavInputGeometry.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using katest::FighterRig;
using katest::makePhysicalFighter;

namespace {

// The walkable top of makeGround()'s floor, 40 x 40 m at y = 0.
NavInputGeometry floorGeometry() {
    NavInputGeometry geometry;
    // The two triangles share the diagonal from corner 0 to corner 2, and their index order makes
    // both normals point up.
    geometry.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    geometry.indices = {0, 2, 1, 0, 3, 2};
    return geometry;
}

float flatDistance(const FighterRig& a, const FighterRig& b) {
    // Height is left out so that a difference in how the bodies stand does not count as distance.
    Vec3 offset = a.object->transform().position() - b.object->transform().position();
    offset.y = 0.0f;
    return glm::length(offset);
}

class EnemyHandleTest : public ::testing::Test {
protected:
    EnemyHandleTest() {
        katest::makeGround();
        // The check is an EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(Engine::current().system<NavigationWorld>().build(floorGeometry()));
    }

    testing_support::TempDataFolder folder;
    Engine engine;
};

TEST_F(EnemyHandleTest, ABotWalksToTheNearestFighterOnceTheMatchRuns) {
    // The player is about 15.6 m from the bot (12 by 10) and the far bot about 25 m (12 by 22), so
    // the nearest fighter is unambiguous.
    FighterRig player = makePhysicalFighter("Player", true, {6, 0.9f, 6});
    FighterRig bot = makePhysicalFighter("Bot", false, {-6, 0.9f, -4}, [](FighterRig& rig) {
        rig.movement->m_Navmesh->stoppingDistance = 1.5f;
    });
    FighterRig farBot = makePhysicalFighter("Far bot", false, {-18, 0.9f, 18});
    // A full second passes before the match starts, so a bot that set off early would miss the 0.2
    // m tolerance below.
    engine.runFor(1.0f);
    const float start = flatDistance(bot, player);
    EXPECT_NEAR(flatDistance(bot, player), glm::length(Vec3(12, 0, 10)), 0.2f)
        << "no target before the match";

    ka::GameManager::Instance()->StartGame();
    engine.runFor(1.5f);
    auto* brain = bot.object->getComponent<ka::EnemyHandle>();
    EXPECT_EQ(brain->target, player.fighter) << "the nearest other fighter, the player here";
    Vec3 toTarget = player.object->transform().position() - bot.object->transform().position();
    toTarget.y = 0.0f;
    // A dot product above 0.95 allows the heading to be about 18 degrees off.
    EXPECT_GT(glm::dot(bot.movement->Direction, glm::normalize(toTarget)), 0.95f) << "heading for it";
    engine.runFor(4.0f);
    // The stopping distance is 1.5 m, and the limit leaves 1 m for braking and body size.
    EXPECT_LT(flatDistance(bot, player), 2.5f)
        << "closes in to about its stopping distance, from " << start << " m";
    (void)farBot;
}

TEST_F(EnemyHandleTest, AMovingBotKeepsItsStandingCountAtZero) {
    // The 16 m between them keep the bot walking for the whole 2.5 s; one that had arrived would
    // begin to count standing time.
    FighterRig player = makePhysicalFighter("Player", true, {8, 0.9f, 0});
    FighterRig bot = makePhysicalFighter("Bot", false, {-8, 0.9f, 0});
    ka::GameManager::Instance()->StartGame();
    engine.runFor(2.5f);
    auto* brain = bot.object->getComponent<ka::EnemyHandle>();
    EXPECT_LT(brain->standTime, 0.1f);
    EXPECT_EQ(bot.movement->m_Navmesh->stoppingDistance, 0.0f) << "never shortened while walking";
    (void)player;
}

} // namespace
