/*
 * Builds navigation meshes straight from triangle lists, without an engine, and checks their
 * extent, their independence from each other and the errors for unusable input. Good input starts
 * from the shared floor with a wall. Bad input comes from a table in which each case carries its
 * geometry, its settings and a fragment of the error that build() has to report through its last
 * argument.
 */
#include "platform/navigation/NavMeshData.h"

#include "NavTestGeometry.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace engine;

namespace {

TEST(NavMeshDataTest, BuildsTheWalkableFloorInsideTheAgentRadius) {
    std::string error;
    auto mesh = NavMeshData::build(navtest::floorWithWall(), {}, &error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_GT(mesh->polygonCount(), 0);
    // The border is eroded by the agent radius (0.4 m, rounded up to whole cells).
    EXPECT_GT(mesh->boundsMin().x, -10.0f + 0.35f);
    EXPECT_LT(mesh->boundsMax().x, 10.0f - 0.35f);
    EXPECT_NEAR(mesh->boundsMin().y, 0.0f, 0.2f);
}

TEST(NavMeshDataTest, TheSameGeometryBuiltAgainGivesTheSameMeshAsAMeshOfItsOwn) {
    NavInputGeometry geometry = navtest::floorWithWall();
    auto first = NavMeshData::build(geometry, {});
    auto again = NavMeshData::build(geometry, {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    // Equal input may give equal content, but the two results must not share one Detour mesh.
    EXPECT_NE(&first->navMesh(), &again->navMesh());
    EXPECT_EQ(again->polygonCount(), first->polygonCount());
    EXPECT_EQ(again->boundsMin(), first->boundsMin());
    EXPECT_EQ(again->boundsMax(), first->boundsMax());
    // The cast to const picks Detour's public getTile(); the overload for a non-const mesh is
    // private.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(again->navMesh()).getTile(0);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->dataSize, static_cast<const dtNavMesh&>(first->navMesh()).getTile(0)->dataSize);
    // The tile belongs to the second mesh, so its header has to stay readable after the first one
    // is freed.
    first.reset();
    EXPECT_EQ(tile->header->polyCount, again->polygonCount()) << "outlives the first mesh";

    // Other settings or other geometry are built afresh.
    NavMeshBuildSettings wider;
    wider.agentRadius = 1.0f;
    auto eroded = NavMeshData::build(geometry, wider);
    ASSERT_NE(eroded, nullptr);
    // Growing the radius from 0.4 to 1.0 m moves the border in by 0.6 m; asking for 0.4 leaves
    // room for rounding to cells.
    EXPECT_GT(eroded->boundsMin().x, again->boundsMin().x + 0.4f);
    // Pulls one corner of the floor from x = -10 to -14, so a result reused from the earlier
    // geometry would show in the bounds.
    geometry.vertices[0].x -= 4.0f;
    auto moved = NavMeshData::build(geometry, {});
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved->boundsMin().x, again->boundsMin().x);
}

struct BadInput {
    const char* name;
    NavInputGeometry geometry;
    NavMeshBuildSettings settings;
    // Text that the error must contain; the wording around it is free to change.
    const char* errorPart;
};

// Gives four vertices and six indices, which the cases below damage in one place each.
NavInputGeometry floorOnly() {
    NavInputGeometry geometry;
    navtest::addFloor(geometry, -5.0f, -5.0f, 5.0f, 5.0f);
    return geometry;
}

std::vector<BadInput> badInputs() {
    std::vector<BadInput> cases;
    cases.push_back({"no triangles", {}, {}, "whole triangles"});
    NavInputGeometry ragged = floorOnly();
    // Five indices are left, which is not a multiple of three.
    ragged.indices.pop_back();
    cases.push_back({"ragged indices", ragged, {}, "whole triangles"});
    NavInputGeometry outOfRange = floorOnly();
    // The floor has vertices 0 to 3, so 4 is the first index out of range.
    outOfRange.indices[2] = 4;
    cases.push_back({"index past the vertices", outOfRange, {}, "outside"});
    NavInputGeometry negative = floorOnly();
    negative.indices[0] = -1;
    cases.push_back({"negative index", negative, {}, "outside"});
    NavInputGeometry notANumber = floorOnly();
    notANumber.vertices[1].y = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"NaN vertex", notANumber, {}, "finite"});
    // Valid triangles, but upright ones, so the input passes the checks on its form and fails for
    // lack of a floor.
    NavInputGeometry wall;
    navtest::addQuad(wall, {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 3, 0), Vec3(0, 3, 0)}, Vec3(0, 0, 1));
    cases.push_back({"only a wall", wall, {}, "no walkable surface"});
    NavInputGeometry upsideDown = floorOnly();
    // Swapping two indices of each triangle reverses its winding and turns its normal downward.
    std::swap(upsideDown.indices[1], upsideDown.indices[2]);
    std::swap(upsideDown.indices[4], upsideDown.indices[5]);
    cases.push_back({"floor facing down", upsideDown, {}, "no walkable surface"});
    NavInputGeometry huge;
    navtest::addFloor(huge, -5000.0f, -5000.0f, 5000.0f, 5000.0f);
    cases.push_back({"too wide for one mesh", huge, {}, "too large"});
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    cases.push_back({"zero cell size", floorOnly(), zeroCell, "cell size"});
    NavMeshBuildSettings steep;
    steep.agentMaxSlope = 90.0f;
    cases.push_back({"slope of 90 degrees", floorOnly(), steep, "slope"});
    NavMeshBuildSettings giant;
    giant.agentRadius = 50.0f;
    cases.push_back({"agent wider than 255 cells", floorOnly(), giant, "255 cells"});
    return cases;
}

TEST(NavMeshDataTest, RejectsBadInputWithTheReason) {
    for (const BadInput& bad : badInputs()) {
        // Names the case in a failure message, since all cases share the same two checks.
        SCOPED_TRACE(bad.name);
        std::string error;
        EXPECT_EQ(NavMeshData::build(bad.geometry, bad.settings, &error), nullptr);
        EXPECT_NE(error.find(bad.errorPart), std::string::npos) << error;
    }
}

} // namespace
