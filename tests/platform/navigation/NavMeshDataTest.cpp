#include "platform/navigation/NavMeshData.h"

#include "NavTestGeometry.h"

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

struct BadInput {
    const char* name;
    NavInputGeometry geometry;
    NavMeshBuildSettings settings;
    const char* errorPart;
};

NavInputGeometry floorOnly() {
    NavInputGeometry geometry;
    navtest::addFloor(geometry, -5.0f, -5.0f, 5.0f, 5.0f);
    return geometry;
}

std::vector<BadInput> badInputs() {
    std::vector<BadInput> cases;
    cases.push_back({"no triangles", {}, {}, "whole triangles"});
    NavInputGeometry ragged = floorOnly();
    ragged.indices.pop_back();
    cases.push_back({"ragged indices", ragged, {}, "whole triangles"});
    NavInputGeometry outOfRange = floorOnly();
    outOfRange.indices[2] = 4;
    cases.push_back({"index past the vertices", outOfRange, {}, "outside"});
    NavInputGeometry negative = floorOnly();
    negative.indices[0] = -1;
    cases.push_back({"negative index", negative, {}, "outside"});
    NavInputGeometry notANumber = floorOnly();
    notANumber.vertices[1].y = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"NaN vertex", notANumber, {}, "finite"});
    NavInputGeometry wall;
    navtest::addQuad(wall, {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 3, 0), Vec3(0, 3, 0)}, Vec3(0, 0, 1));
    cases.push_back({"only a wall", wall, {}, "no walkable surface"});
    NavInputGeometry upsideDown = floorOnly();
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
        SCOPED_TRACE(bad.name);
        std::string error;
        EXPECT_EQ(NavMeshData::build(bad.geometry, bad.settings, &error), nullptr);
        EXPECT_NE(error.find(bad.errorPart), std::string::npos) << error;
    }
}

} // namespace
