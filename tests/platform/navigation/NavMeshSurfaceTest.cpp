/*
 * Checks the component that gathers geometry from a source function and builds the world's
 * navigation mesh from it. A surface created with a source builds at once, while one without waits
 * for buildNow(). The world holds one current mesh, so the tests follow which surface owns it as
 * surfaces are created, copied and destroyed.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "NavTestGeometry.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    // Has to come before world, which is looked up through the running engine.
    Engine engine;
    NavigationWorld& world = Engine::current().system<NavigationWorld>();
};

TEST_F(NavMeshSurfaceTest, BuildsWhenCreatedWithASource) {
    int gathered = 0;
    GameObject* map = GameObject::create("map");
    auto* surface = map->addComponent<NavMeshSurface>([&gathered] {
        ++gathered;
        return navtest::floorWithWall();
    });
    // The source has already run inside addComponent(), with no tick needed.
    EXPECT_EQ(gathered, 1);
    EXPECT_TRUE(world.hasNavMesh());
    EXPECT_TRUE(surface->ownsCurrentMesh());
    EXPECT_TRUE(surface->buildNow());
    EXPECT_EQ(gathered, 2);
}

TEST_F(NavMeshSurfaceTest, ASourceGivenLaterBuildsOnDemand) {
    LogCapture log;
    auto* surface = GameObject::create("map")->addComponent<NavMeshSurface>();
    EXPECT_FALSE(world.hasNavMesh());
    EXPECT_TRUE(log.lines().empty()) << "an empty surface waits quietly for its source";
    EXPECT_FALSE(surface->buildNow());
    EXPECT_TRUE(log.contains(LogLevel::Error, "Navigation surface 'map' has no geometry source"));
    // A source that returns no triangles makes the build fail just as a missing one does.
    surface->source = [] { return NavInputGeometry{}; };
    EXPECT_FALSE(surface->buildNow());
    EXPECT_FALSE(world.hasNavMesh());
    surface->source = navtest::floorWithWall;
    // Changed after the component was created, so buildNow() has to read the settings at the time
    // of the call.
    surface->settings.agentRadius = 0.6f;
    EXPECT_TRUE(surface->buildNow());
    EXPECT_FLOAT_EQ(world.navMeshData()->settings().agentRadius, 0.6f);
}

TEST_F(NavMeshSurfaceTest, DestroyingTheSurfaceDropsOnlyTheMeshItBuilt) {
    GameObject* first = GameObject::create("first");
    first->addComponent<NavMeshSurface>(navtest::floorWithWall);
    NavMeshAgent* agent = GameObject::create("agent")->addComponent<NavMeshAgent>();
    engine.tick(0.02f);
    ASSERT_TRUE(agent->isOnNavMesh());
    GameObject::destroy(first);
    // The mesh is checked after a tick, which lets the destruction take effect.
    engine.tick(0.02f);
    EXPECT_FALSE(world.hasNavMesh());
    EXPECT_FALSE(agent->isOnNavMesh());

    // The next map builds before the previous one is unloaded: unloading the old one keeps it.
    GameObject* second = GameObject::create("second");
    second->addComponent<NavMeshSurface>(navtest::floorWithWall);
    EXPECT_TRUE(agent->isOnNavMesh()) << "waiting agents join the new mesh";
    // The copy builds a mesh of its own as it is created and takes ownership from the second
    // surface, so destroying the second must leave the world's mesh in place.
    GameObject* third = GameObject::instantiate(*second);
    EXPECT_FALSE(second->getComponent<NavMeshSurface>()->ownsCurrentMesh());
    GameObject::destroy(second);
    engine.tick(0.02f);
    EXPECT_TRUE(world.hasNavMesh());
    EXPECT_TRUE(third->getComponent<NavMeshSurface>()->ownsCurrentMesh());
}

} // namespace
