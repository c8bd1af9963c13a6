#pragma once

#include "platform/math/Math.h"
#include "platform/navigation/NavInputGeometry.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/scene/Engine.h"

#include <memory>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;
typedef unsigned int dtPolyRef;

namespace engine {

class NavMeshAgent;
class NavMeshData;

// How far a path reaches toward the point asked for.
enum class NavPathStatus {
    Complete, // the path ends at the goal
    Partial,  // the goal cannot be reached; the path ends at the closest reachable point
    Invalid,  // no mesh, or the start or goal is not near it
};

// The navigation mesh of the loaded map with its queries and the crowd that steers every path agent
// (DetourCrowd). Get it with Engine::current().system<NavigationWorld>(); the crowd steps once per
// physics step, after the physics world.
class NavigationWorld final : public EngineSystem {
public:
    // Crowd capacity: agents past it stay off the mesh (and say so in the log).
    static constexpr int kMaxAgents = 32;
    // Points are matched to the mesh within this box (half sizes, metres): a fighter's hips or a
    // target in mid-air still find the floor under them.
    static constexpr float kSearchHalfWidth = 2.0f;
    static constexpr float kSearchHalfHeight = 3.0f;

    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // After the physics world (order 0), so agents see this step's bodies.
    int order() const override { return 10; }

    // Builds a mesh from `geometry` and makes it the current one, moving every agent onto it with
    // its destination kept. On failure logs the reason, keeps the current mesh and returns false.
    bool build(const NavInputGeometry& geometry, const NavMeshBuildSettings& settings = {});
    // Drops the current mesh; agents stay registered and join the next mesh built.
    void clear();
    // True while a mesh is current.
    bool hasNavMesh() const { return m_mesh != nullptr; }
    // The current mesh, or null.
    const NavMeshData* navMeshData() const { return m_mesh.get(); }
    // Changes with every successful build and every clear (0 before the first build).
    int meshVersion() const { return m_meshVersion; }

    // The point of the mesh nearest to `point` when it lies within `maxDistance`; false otherwise.
    bool samplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
    // The mesh edge nearest to `point` within `radius` (a drop, a wall, anything that ends the
    // walkable area): where it is and the way from it back into the mesh. False when no edge is that
    // close or `point` is not near the mesh.
    bool findNearestEdge(const Vec3& point, float radius, Vec3& edgePoint, Vec3& inward) const;
    // The straight path from `from` to `to` as corner points, both ends included; `corners` is
    // emptied when the status is Invalid.
    NavPathStatus calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // Number of agents currently in the crowd.
    int crowdAgentCount() const;

    // Joins waiting agents, applies every agent's settings, steps the crowd and moves the objects
    // of agents that update them.
    void fixedStep(float dt) override;
    // A destroyed agent leaves the crowd.
    void componentGone(Component& component) override;

private:
    friend class NavMeshAgent;

    // Agent registry, used by NavMeshAgent while it is enabled.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    // Puts `agent` into the crowd at `position` when there is a mesh and room; true when it is in.
    bool joinCrowd(NavMeshAgent& agent, const Vec3& position);
    void leaveCrowd(NavMeshAgent& agent);
    // The mesh polygon nearest to `point` inside the search box, with the nearest point on it.
    bool findNearest(const Vec3& point, dtPolyRef& ref, Vec3& nearest) const;
    dtCrowd* crowd() const { return m_crowd.get(); }
    dtNavMeshQuery* query() const { return m_query.get(); }
    // The filter the crowd steers with; queries use the same so that they agree with the agents.
    const dtQueryFilter& filter() const;

    struct DetourFree {
        void operator()(dtNavMeshQuery* query) const;
        void operator()(dtCrowd* crowd) const;
    };

    std::unique_ptr<NavMeshData> m_mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> m_query;
    std::unique_ptr<dtCrowd, DetourFree> m_crowd;
    std::vector<NavMeshAgent*> m_agents;
    int m_meshVersion = 0;
};

} // namespace engine
