/*
 * Keeps one current mesh together with the Detour query and crowd that point into it, and swaps or
 * drops the three as a unit. Agents are registered as plain pointers, separately from their place
 * in the crowd: one without a place stays in the list, and fixedStep() tries again to join it.
 * Point and path queries first snap their input to the mesh, and they use the crowd's filter.
 */
#include "platform/navigation/NavigationWorld.h"

#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace engine {
namespace {

// Sizes the crowd's neighbour grid and its own placement box; agents are fighter-sized.
constexpr float kMaxAgentRadius = 1.0f;
// Search nodes for path queries; an arena's mesh has a few hundred polygons at most.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 256;

Vec3 toVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

} // namespace

void NavigationWorld::DetourFree::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

void NavigationWorld::DetourFree::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
    // Agents outliving the world (never in a normal teardown) must not reach back into it.
    for (NavMeshAgent* agent : m_agents) {
        // The crowd goes as a whole just below, so agents are told they left without being removed
        // from it one by one.
        agent->leftCrowd();
        agent->m_world = nullptr;
    }
    // The crowd and the query point into the mesh: release them first.
    m_crowd.reset();
    m_query.reset();
}

// Whatever can make the build fail is done on local objects first. Members change only after that,
// so a failure leaves the mesh, the agents and the version as they were.
bool NavigationWorld::build(const NavInputGeometry& geometry, const NavMeshBuildSettings& settings) {
    std::string error;
    std::unique_ptr<NavMeshData> mesh = NavMeshData::build(geometry, settings, &error);
    if (!mesh) {
        Log::error(fmt::format("Navigation mesh not built: {}", error));
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, DetourFree> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, DetourFree> crowd(dtAllocCrowd());
    // Both keep the address of the Detour mesh. Moving the owning pointer into m_mesh later does
    // not move that object, so the address stays valid.
    if (!query || dtStatusFailed(query->init(&mesh->navMesh(), kQueryNodes)) || !crowd ||
        !crowd->init(kMaxAgents, kMaxAgentRadius, &mesh->navMesh())) {
        Log::error("Navigation mesh not built: out of memory for its queries");
        return false;
    }

    // Agents carry their simulated positions and destinations over to the new mesh.
    std::vector<Vec3> positions;
    positions.reserve(m_agents.size());
    for (NavMeshAgent* agent : m_agents) {
        // Read before the agent leaves the old crowd. leaveCrowd() does not touch m_agents, so
        // positions[i] still belongs to m_agents[i] when they join again.
        positions.push_back(agent->nextPosition());
        leaveCrowd(*agent);
    }
    // Released in this order: the old crowd and query still point into the old mesh.
    m_crowd = std::move(crowd);
    m_query = std::move(query);
    m_mesh = std::move(mesh);
    ++m_meshVersion;
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        joinCrowd(*m_agents[i], positions[i]);
    }
    Log::info(fmt::format("Navigation mesh built: {} polygons", m_mesh->polygonCount()));
    return true;
}

void NavigationWorld::clear() {
    if (!m_mesh) {
        return;
    }
    for (NavMeshAgent* agent : m_agents) {
        leaveCrowd(*agent);
    }
    m_crowd.reset();
    m_query.reset();
    m_mesh.reset();
    // Counting a clear as a change keeps an older version number from matching when no mesh is
    // left.
    ++m_meshVersion;
}

bool NavigationWorld::samplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
    // The negated comparison also refuses NaN.
    if (!m_query || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance) || !std::isfinite(point.x) ||
        !std::isfinite(point.y) || !std::isfinite(point.z)) {
        return false;
    }
    const float halfExtents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vec3 nearest = point;
    // The search volume is a box, whose corners lie farther away than maxDistance, so the real
    // distance is checked too. With maxDistance 1, a point off by 0.9 on two axes is inside the
    // box but 1.27 m away, and is refused.
    if (dtStatusFailed(m_query->findNearestPoly(&point.x, halfExtents, &filter(), &ref, &nearest.x)) ||
        ref == 0 || glm::distance(nearest, point) > maxDistance) {
        return false;
    }
    out = nearest;
    return true;
}

bool NavigationWorld::findNearestEdge(const Vec3& point, float radius, Vec3& edgePoint, Vec3& inward) const {
    dtPolyRef ref = 0;
    Vec3 onMesh{0.0f};
    if (!(radius > 0.0f) || !findNearest(point, ref, onMesh)) {
        return false;
    }
    float distance = 0.0f;
    Vec3 hit{0.0f};
    Vec3 normal{0.0f};
    // Detour measures from the snapped point and reports the radius itself when it meets no wall,
    // hence the `>=` test. The outputs are written only after it passes.
    if (dtStatusFailed(
            m_query->findDistanceToWall(ref, &onMesh.x, radius, &filter(), &distance, &hit.x, &normal.x)) ||
        distance >= radius) {
        return false;
    }
    edgePoint = hit;
    inward = normal;
    return true;
}

NavPathStatus NavigationWorld::calculatePath(const Vec3& from, const Vec3& to,
                                             std::vector<Vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    if (!findNearest(from, startRef, start) || !findNearest(to, endRef, end)) {
        return NavPathStatus::Invalid;
    }
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(m_query->findPath(startRef, endRef, &start.x, &end.x, &filter(), polygons,
                                         &polygonCount, kMaxPathPolygons)) ||
        polygonCount == 0) {
        return NavPathStatus::Invalid;
    }
    // A different last polygon means the search ended short of the goal: the two are not
    // connected, or the path filled all kMaxPathPolygons entries.
    const bool partial = polygons[polygonCount - 1] != endRef;
    if (partial) {
        // The path stops in the reachable polygon closest to the goal; end it at its closest point.
        Vec3 closest = end;
        if (dtStatusFailed(
                m_query->closestPointOnPoly(polygons[polygonCount - 1], &end.x, &closest.x, nullptr))) {
            return NavPathStatus::Invalid;
        }
        end = closest;
    }
    float points[kMaxPathCorners * 3];
    int pointCount = 0;
    if (dtStatusFailed(m_query->findStraightPath(&start.x, &end.x, polygons, polygonCount, points, nullptr,
                                                 nullptr, &pointCount, kMaxPathCorners))) {
        return NavPathStatus::Invalid;
    }
    // Filled only after the last call that can fail, so an Invalid result leaves `corners` empty.
    for (int i = 0; i < pointCount; ++i) {
        corners.push_back(toVec3(&points[i * 3]));
    }
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

int NavigationWorld::crowdAgentCount() const {
    if (!m_crowd) {
        return 0;
    }
    int count = 0;
    // getAgentCount() gives the number of slots, used or not, so the active ones have to be
    // counted.
    for (int i = 0; i < m_crowd->getAgentCount(); ++i) {
        if (m_crowd->getAgent(i)->active) {
            ++count;
        }
    }
    return count;
}

void NavigationWorld::fixedStep(float dt) {
    if (!m_crowd) {
        return;
    }
    for (NavMeshAgent* agent : m_agents) {
        // Reached by agents registered since the last step and by those that found no mesh or no
        // room earlier. They start from their object's current position.
        if (agent->m_crowdIndex < 0) {
            joinCrowd(*agent, agent->transform().position());
        }
        agent->beforeCrowdStep();
    }
    // One update moves the whole crowd, so the loop before it must finish for all agents first,
    // and results are read in a second loop.
    m_crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : m_agents) {
        agent->afterCrowdStep(dt);
    }
}

void NavigationWorld::componentGone(Component& component) {
    // The list holds plain pointers, so a destroyed agent has to be taken out before the next step
    // reads it.
    if (auto* agent = dynamic_cast<NavMeshAgent*>(&component); agent != nullptr && agent->m_world == this) {
        removeAgent(*agent);
    }
}

void NavigationWorld::addAgent(NavMeshAgent& agent) {
    // A second entry for the same agent would have it handled twice per step. Joining the crowd is
    // left to fixedStep().
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end()) {
        m_agents.push_back(&agent);
    }
    agent.m_world = this;
}

// Unlike clear() and build(), this also forgets the destination.
void NavigationWorld::removeAgent(NavMeshAgent& agent) {
    leaveCrowd(agent);
    std::erase(m_agents, &agent);
    agent.m_world = nullptr;
    agent.m_hasDestination = false;
}

bool NavigationWorld::joinCrowd(NavMeshAgent& agent, const Vec3& position) {
    if (!m_crowd) {
        return false;
    }
    dtPolyRef ref = 0;
    Vec3 place = position;
    // The result is ignored: with no polygon nearby, `place` stays at the position asked for. The
    // crowd still gives the agent a slot, but holds it in an invalid state and does not steer it.
    findNearest(position, ref, place);
    dtCrowdAgentParams params{};
    agent.crowdParams(params);
    const int index = m_crowd->addAgent(&place.x, &params);
    if (index < 0) {
        // fixedStep() retries on each step while the crowd is full, so the flag keeps the log to
        // one message.
        if (!agent.m_reportedFull) {
            agent.m_reportedFull = true;
            Log::error(fmt::format("Path agent on '{}' stays off the mesh: the crowd is full ({} agents)",
                                   agent.gameObject().name(), kMaxAgents));
        }
        return false;
    }
    agent.joinedCrowd(index);
    return true;
}

void NavigationWorld::leaveCrowd(NavMeshAgent& agent) {
    // Detour is told only when there is a slot to free; the agent's own state is reset in either
    // case.
    if (m_crowd && agent.m_crowdIndex >= 0) {
        m_crowd->removeAgent(agent.m_crowdIndex);
    }
    agent.leftCrowd();
}

bool NavigationWorld::findNearest(const Vec3& point, dtPolyRef& ref, Vec3& nearest) const {
    ref = 0;
    if (!m_query || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        return false;
    }
    const float halfExtents[3] = {kSearchHalfWidth, kSearchHalfHeight, kSearchHalfWidth};
    Vec3 found = point;
    // Finding nothing in the box is still a success for Detour, so the reference is tested as
    // well. On failure `ref` is 0 and `nearest` keeps the caller's value.
    if (dtStatusFailed(m_query->findNearestPoly(&point.x, halfExtents, &filter(), &ref, &found.x)) ||
        ref == 0) {
        ref = 0;
        return false;
    }
    nearest = found;
    return true;
}

// Needs a crowd. The callers test m_query first, and that is enough because the query and the
// crowd are set and released together.
const dtQueryFilter& NavigationWorld::filter() const {
    return *m_crowd->getFilter(0);
}

} // namespace engine
