#pragma once

namespace engine {

// How a navigation mesh is voxelised and simplified. The defaults are sized for fighters (a capsule
// of 0.4 m radius and 1.8 m height) on arenas of a few tens of metres.
struct NavMeshBuildSettings {
    // Horizontal voxel size, metres. Smaller follows edges more closely and builds slower.
    float cellSize = 0.15f;
    // Vertical voxel size, metres.
    float cellHeight = 0.1f;
    // Walkable surfaces keep this distance from walls and edges, metres.
    float agentRadius = 0.4f;
    // Free height an agent needs above a surface, metres.
    float agentHeight = 1.8f;
    // Highest step an agent walks up or down, metres.
    float agentMaxClimb = 0.3f;
    // Steepest walkable slope, degrees (below 90).
    float agentMaxSlope = 45.0f;
    // Islands smaller than this are dropped, square metres.
    float minRegionArea = 1.0f;
    // Regions smaller than this are merged into a neighbour when possible, square metres.
    float mergeRegionArea = 8.0f;
    // Longest polygon edge along the mesh border, metres (0: unlimited).
    float edgeMaxLength = 12.0f;
    // How far the simplified border may stray from the voxel outline, metres.
    float edgeMaxError = 0.2f;
    // Spacing of height samples for the detail mesh, metres (below 0.9: polygons only).
    float detailSampleDistance = 0.9f;
    // How far the detail mesh may stray from the voxel surface, metres.
    float detailSampleMaxError = 0.1f;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

} // namespace engine
