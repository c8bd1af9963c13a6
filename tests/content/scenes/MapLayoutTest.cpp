/*
 * Probes the static layout of each map with rays and path queries, without playing a match. The
 * fixture loads the map and collects the positions of the children of SpawnPoints, which the first
 * test uses. The second test ignores them and scans the whole arena from above for columns without
 * ground.
 */
#include "content/Layers.h"
#include "content/scenes/GameScenes.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using ka::content::Layers;

namespace {

class MapLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ka::content::registerGameScenes(engine.scenes());
        // A fatal failure here also keeps the test body from running, so no test works on a map
        // that did not load.
        ASSERT_TRUE(engine.scenes().loadScene(GetParam()));
        engine.runFrames(2);
        for (GameObject* root : engine.scenes().sceneByName(GetParam())->rootObjects()) {
            if (root->name() == "SpawnPoints") {
                for (Transform* point : root->transform().children()) {
                    spawns.push_back(point->position());
                }
            }
        }
    }

    Engine engine;
    std::vector<Vec3> spawns;
};

TEST_P(MapLayoutTest, EverySpawnStandsOnGroundThatTheBotsCanWalkToFromThePlayer) {
    ASSERT_GE(spawns.size(), 4u) << "the player and at least three bots";
    NavigationWorld& navigation = engine.system<NavigationWorld>();
    ASSERT_TRUE(navigation.hasNavMesh());
    PhysicsWorld& physics = PhysicsWorld::current();
    for (const Vec3& spawn : spawns) {
        RaycastHit hit;
        // The ray starts 1 above the spawn and is 1.5 long, so ground is accepted from 1 above to
        // 0.5 below it: for a spawn at height 0, down to -0.5.
        EXPECT_TRUE(physics.raycast(spawn + Vec3(0.0f, 1.0f, 0.0f), -kUp, 1.5f, Layers::groundMask(), hit))
            << "no ground under the spawn at " << spawn.x << ", " << spawn.z;
        std::vector<Vec3> corners;
        EXPECT_EQ(navigation.calculatePath(spawns.front(), spawn, corners), NavPathStatus::Complete)
            << "the spawn at " << spawn.x << ", " << spawn.z << " cannot be walked to";
    }
}

TEST_P(MapLayoutTest, WhereverThereIsNoFloorAKillZoneCatchesTheFall) {
    PhysicsWorld& physics = PhysicsWorld::current();
    int open = 0;
    // The grid has 54 by 41 columns, 1.5 apart. Each ray falls from height 15 to -45.
    for (float x = -40.0f; x <= 40.0f; x += 1.5f) {
        for (float z = -30.0f; z <= 30.0f; z += 1.5f) {
            const Vec3 above(x, 15.0f, z);
            RaycastHit hit;
            if (physics.raycast(above, -kUp, 60.0f, Layers::groundMask(), hit)) {
                continue;
            }
            ++open;
            // Fatal, because the next check reads the hit point that this ray fills in.
            ASSERT_TRUE(physics.raycast(above, -kUp, 60.0f, Layers::mask(Layers::Trap), hit, true))
                << "a fall at " << x << ", " << z << " never ends";
            EXPECT_LT(hit.point.y, -2.0f)
                << "the kill zone at " << x << ", " << z << " reaches up to the arena";
        }
    }
    // Without this, a map with ground under the whole grid would pass with no kill zone checked.
    EXPECT_GT(open, 50) << "the arena has edges to fall off";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapLayoutTest, ::testing::Values("Rooftop", "Hockey", "Space", "Volcano"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
