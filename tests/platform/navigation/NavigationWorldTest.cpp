/*
 * Queries the navigation world directly, without agents: nearest point, path, nearest edge, and
 * what happens to the current mesh when a build fails or the mesh is cleared. Each test builds the
 * mesh it needs from the shared floor with a wall, some with a second island added. The queries
 * write through output arguments, so the tests also check what those hold after a failure.
 */
#include "platform/navigation/NavigationWorld.h"

#include "NavTestGeometry.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshData.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class NavigationWorldTest : public ::testing::Test {
protected:
    // Built before world, whose initializer asks the current engine for its system.
    Engine engine;
    NavigationWorld& world = Engine::current().system<NavigationWorld>();
};

// True when some corner lies beyond an end of the wall (|x| > 3), i.e. the path goes round it.
bool goesRoundTheWall(const std::vector<Vec3>& corners) {
    return std::any_of(corners.begin(), corners.end(), [](const Vec3& c) { return std::abs(c.x) > 3.0f; });
}

TEST_F(NavigationWorldTest, SamplesPointsNearTheMesh) {
    ASSERT_TRUE(world.build(navtest::floorWithWall()));
    struct Case {
        const char* name;
        Vec3 point;
        float maxDistance;
        bool found;
    };
    // The point beside the wall is off the mesh, whose edge the agent radius pushes out to about z
    // = -0.9, but only some 0.2 m away. The point at x = 12 is over 2 m from the nearest mesh,
    // beyond its limit of 1 m.
    const Case cases[] = {
        {"above the floor", Vec3(2, 1, -4), 1.5f, true},     {"too far above", Vec3(2, 3, -4), 1.5f, false},
        {"beside the wall", Vec3(0, 0, -0.7f), 1.0f, true},  {"off the edge", Vec3(12, 0, 0), 1.0f, false},
        {"negative distance", Vec3(2, 0, -4), -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no query on this floor could return, so an untouched output can be told from a
        // written one.
        Vec3 out(99.0f);
        EXPECT_EQ(world.samplePosition(c.point, c.maxDistance, out), c.found);
        if (c.found) {
            EXPECT_NEAR(out.y, 0.0f, 0.2f);
            EXPECT_LE(glm::distance(out, c.point), c.maxDistance);
        } else {
            EXPECT_EQ(out, Vec3(99.0f)) << "a failed sample leaves the output alone";
        }
    }
}

TEST_F(NavigationWorldTest, PathsGoRoundTheWall) {
    ASSERT_TRUE(world.build(navtest::floorWithWall()));
    std::vector<Vec3> corners;
    ASSERT_EQ(world.calculatePath(Vec3(0, 0, -4), Vec3(0, 0, 4), corners), NavPathStatus::Complete);
    // The start, the goal and at least one turn between them.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(glm::distance(corners.front(), Vec3(0, 0, -4)), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(corners.back(), Vec3(0, 0, 4)), 0.0f, 0.2f);
    EXPECT_TRUE(goesRoundTheWall(corners));
}

TEST_F(NavigationWorldTest, FindsTheNearestEdgeAndTheWayBackIn) {
    ASSERT_TRUE(world.build(navtest::floorWithWall()));
    Vec3 edge(0.0f);
    Vec3 inward(0.0f);
    // The nearest border is near x = 9.6, about 4.6 m away, well past the search distance of 1 m.
    EXPECT_FALSE(world.findNearestEdge(Vec3(5.0f, 0.0f, -5.0f), 1.0f, edge, inward)) << "open floor";
    // A metre from the floor's +X end.
    ASSERT_TRUE(world.findNearestEdge(Vec3(9.0f, 0.0f, -5.0f), 2.0f, edge, inward));
    // The floor ends at x = 10 and the mesh about 0.4 m before it, so the edge lies some 0.6 m
    // from the query point.
    EXPECT_GT(edge.x, 9.0f);
    EXPECT_LT(inward.x, -0.9f) << "back toward the middle";
    // The same point as above, but a search distance of zero finds nothing.
    EXPECT_FALSE(world.findNearestEdge(Vec3(9.0f, 0.0f, -5.0f), 0.0f, edge, inward));
    EXPECT_FALSE(world.findNearestEdge(Vec3(40.0f, 0.0f, 0.0f), 2.0f, edge, inward)) << "off the mesh";
}

TEST_F(NavigationWorldTest, UnreachableGoalsGivePartialPaths) {
    NavInputGeometry islands = navtest::floorWithWall();
    // Leaves a gap of 4 m, from x = 10 to 14, that no path can cross.
    navtest::addFloor(islands, 14.0f, -3.0f, 20.0f, 3.0f);
    ASSERT_TRUE(world.build(islands));
    std::vector<Vec3> corners;
    EXPECT_EQ(world.calculatePath(Vec3(0, 0, -4), Vec3(17, 0, 0), corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 10.0f) << "the path ends on the near island";
    // Here the goal lies near no mesh at all, so there is not even a partial path, and the corners
    // left from the previous call have to be cleared.
    EXPECT_EQ(world.calculatePath(Vec3(0, 0, -4), Vec3(40, 0, 0), corners), NavPathStatus::Invalid);
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavigationWorldTest, AFailedBuildKeepsTheCurrentMesh) {
    Vec3 out;
    EXPECT_FALSE(world.samplePosition(Vec3(0), 1.0f, out)) << "no mesh yet";
    ASSERT_TRUE(world.build(navtest::floorWithWall()));
    // Kept to tell the two outcomes apart: a failed build leaves the version alone, while clear()
    // changes it.
    const int version = world.meshVersion();
    LogCapture log;
    EXPECT_FALSE(world.build(NavInputGeometry{}));
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Navigation mesh not built: 0 indices do not make whole triangles"));
    EXPECT_EQ(world.meshVersion(), version);
    // The old mesh still has to answer queries, not merely be reported as present.
    EXPECT_TRUE(world.samplePosition(Vec3(2, 0, -4), 1.0f, out));
    world.clear();
    EXPECT_FALSE(world.hasNavMesh());
    EXPECT_NE(world.meshVersion(), version);
    std::vector<Vec3> corners;
    EXPECT_EQ(world.calculatePath(Vec3(0, 0, -4), Vec3(0, 0, 4), corners), NavPathStatus::Invalid);
}

} // namespace
