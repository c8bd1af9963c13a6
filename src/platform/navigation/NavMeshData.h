#pragma once

#include "platform/math/Math.h"
#include "platform/navigation/NavInputGeometry.h"
#include "platform/navigation/NavMeshBuildSettings.h"

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace engine {

// A navigation mesh built with Recast: the walkable part of some world geometry as convex polygons,
// held as a single-tile Detour mesh (enough for arenas of about 40 x 40 m).
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Builds the mesh of `geometry`; returns null and, when `error` is given, the reason there on
    // bad input (malformed triangles, unusable settings, an area too large for one mesh) or when no
    // walkable surface remains.
    static std::unique_ptr<NavMeshData> build(const NavInputGeometry& geometry,
                                              const NavMeshBuildSettings& settings,
                                              std::string* error = nullptr);

    // The Detour mesh, for the navigation module's queries and crowd.
    dtNavMesh& navMesh() const { return *m_navMesh; }
    // Number of walkable polygons.
    int polygonCount() const { return m_polygonCount; }
    // Corners of the box around the walkable surface.
    Vec3 boundsMin() const { return m_boundsMin; }
    Vec3 boundsMax() const { return m_boundsMax; }
    // The settings the mesh was built with.
    const NavMeshBuildSettings& settings() const { return m_settings; }

private:
    NavMeshData() = default;
    // A mesh made from a copy of a tile as Detour packs it, with the polygon count and bounds
    // worked out when it was built.
    static std::unique_ptr<NavMeshData> fromTile(const std::vector<unsigned char>& tile, int polygonCount,
                                                 const Vec3& boundsMin, const Vec3& boundsMax,
                                                 const NavMeshBuildSettings& settings, std::string* error);

    dtNavMesh* m_navMesh = nullptr;
    int m_polygonCount = 0;
    Vec3 m_boundsMin{0.0f};
    Vec3 m_boundsMax{0.0f};
    NavMeshBuildSettings m_settings;
};

} // namespace engine
