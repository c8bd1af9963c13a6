#include "platform/navigation/NavMeshAgent.h"

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMeshQuery.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kMaxCorners = 16;
// DetourCrowd slows down toward the end of a path and only creeps over the last centimetre; this
// close the agent has arrived even with no stopping distance.
constexpr float kArrivalEpsilon = 0.01f;
// When the walk over the surface ends this far short of a new simulated position, the position may
// lie on a part of the mesh the surface does not lead to.
constexpr float kRelocateThreshold = 0.1f;
// Below this speed the heading is kept rather than turned toward a jittering velocity.
constexpr float kMinTurnSpeed = 0.01f;
// A destination this close to the current one is the same one.
constexpr float kSameDestination = 1e-3f;
// The object counts as moved by someone else when it is this far from where the agent put it.
constexpr float kMovedTolerance = 1e-4f;

Vec3 toVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Settings are plain fields; a negative or non-finite one counts as zero rather than poisoning the
// crowd's arithmetic.
float nonNegative(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

float horizontalDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Heading about the up axis of the direction +Z turns to, radians (0 along +Z, +pi/2 along +X).
float yawOf(const Quat& rotation) {
    const Vec3 forward = rotation * kForward;
    return std::atan2(forward.x, forward.z);
}

float wrapAngle(float radians) {
    return std::remainder(radians, 2.0f * kPi);
}

} // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed(other.speed), acceleration(other.acceleration),
      angularSpeed(other.angularSpeed), radius(other.radius), height(other.height),
      stoppingDistance(other.stoppingDistance), isStopped(other.isStopped),
      updatePosition(other.updatePosition), updateRotation(other.updateRotation),
      updateUpAxis(other.updateUpAxis) {}

void NavMeshAgent::OnEnable() {
    Engine::current().system<NavigationWorld>().addAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (m_world != nullptr) {
        m_world->removeAgent(*this);
    }
}

bool NavMeshAgent::setDestination(const Vec3& point) {
    if (!isFinite(point) || !ensureJoined()) {
        return false;
    }
    dtCrowdAgent* agent = crowdAgent();
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    if (agent->state != DT_CROWDAGENT_STATE_WALKING || !m_world->findNearest(point, ref, nearest)) {
        return false;
    }
    // A path is never shorter than the straight line, so a destination beyond the stopping distance
    // ends an arrival at once instead of after the new path is planned.
    if (glm::distance(toVec3(agent->npos), nearest) > std::max(stoppingDistance, kArrivalEpsilon)) {
        m_arrived = false;
    }
    // Chasers set their destination many times a second; the same point keeps the planned path.
    if (hasPath() && glm::distance(m_destination, nearest) < kSameDestination) {
        return true;
    }
    m_destination = nearest;
    m_hasDestination = true;
    return m_world->crowd()->requestMoveTarget(m_crowdIndex, ref, &nearest.x);
}

Vec3 NavMeshAgent::destination() const {
    return m_hasDestination ? m_destination : nextPosition();
}

void NavMeshAgent::resetPath() {
    m_hasDestination = false;
    m_arrived = false;
    if (crowdAgent() != nullptr) {
        // A crowd agent without a target keeps its last desired velocity; a zero velocity request
        // is what brings it to a stop.
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        m_world->crowd()->requestMoveVelocity(m_crowdIndex, zero);
    }
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent != nullptr && m_hasDestination && agent->targetState != DT_CROWDAGENT_TARGET_NONE &&
           agent->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           agent->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) {
        return std::numeric_limits<float>::infinity();
    }
    return pathLength(*crowdAgent());
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    std::vector<Vec3> corners;
    if (!hasPath()) {
        return corners;
    }
    dtCrowdAgent& agent = *crowdAgent();
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polygons[kMaxCorners];
    const int count = agent.corridor.findCorners(points, flags, polygons, kMaxCorners - 2, m_world->query(),
                                                 &m_world->filter());
    corners.push_back(toVec3(agent.corridor.getPos()));
    for (int i = 0; i < count; ++i) {
        corners.push_back(toVec3(&points[i * 3]));
    }
    if (count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END) == 0) {
        corners.push_back(toVec3(agent.corridor.getTarget()));
    }
    return corners;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent != nullptr ? toVec3(agent->vel) : Vec3(0.0f);
}

Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent != nullptr ? toVec3(agent->dvel) : Vec3(0.0f);
}

Vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent != nullptr ? toVec3(agent->npos) : transform().position();
}

void NavMeshAgent::setNextPosition(const Vec3& point) {
    if (!isFinite(point) || !ensureJoined()) {
        return;
    }
    dtCrowdAgent* agent = crowdAgent();
    if (agent->state != DT_CROWDAGENT_STATE_WALKING ||
        !m_world->query()->isValidPolyRef(agent->corridor.getFirstPoly(), &m_world->filter())) {
        relocate(point, true);
        return;
    }
    agent->corridor.movePosition(&point.x, m_world->query(), &m_world->filter());
    const Vec3 moved = toVec3(agent->corridor.getPos());
    const float miss = horizontalDistance(moved, point);
    if (miss > kRelocateThreshold) {
        dtPolyRef ref = 0;
        Vec3 nearest{0.0f};
        if (m_world->findNearest(point, ref, nearest) &&
            horizontalDistance(nearest, point) + kRelocateThreshold < miss) {
            relocate(nearest, true);
            return;
        }
    }
    dtVcopy(agent->npos, agent->corridor.getPos());
}

bool NavMeshAgent::warp(const Vec3& point) {
    if (!isFinite(point) || !ensureJoined() || !relocate(point, false)) {
        return false;
    }
    if (updatePosition) {
        transform().setPosition(nextPosition());
        m_writtenPosition = transform().position();
        m_wrotePosition = true;
    }
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent != nullptr && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

dtCrowdAgent* NavMeshAgent::crowdAgent() const {
    if (m_world == nullptr || m_crowdIndex < 0 || m_world->crowd() == nullptr) {
        return nullptr;
    }
    return m_world->crowd()->getEditableAgent(m_crowdIndex);
}

bool NavMeshAgent::ensureJoined() {
    if (crowdAgent() != nullptr) {
        return true;
    }
    return m_world != nullptr && m_world->joinCrowd(*this, transform().position());
}

void NavMeshAgent::crowdParams(dtCrowdAgentParams& out) const {
    const float footprint = std::max(nonNegative(radius), 0.1f);
    out = dtCrowdAgentParams{};
    out.radius = nonNegative(radius);
    out.height = std::max(nonNegative(height), 0.1f);
    out.maxAcceleration = nonNegative(acceleration);
    // Detour has no stopped flag or stopping distance: a stopped or arrived agent keeps its path
    // and asks for no speed, so it slows at its acceleration and its velocity reaches exactly zero.
    out.maxSpeed = isStopped || m_arrived ? 0.0f : nonNegative(speed);
    out.collisionQueryRange = footprint * 12.0f;
    out.pathOptimizationRange = footprint * 30.0f;
    // Agents steer physical bodies that collide for themselves, and a chaser must be able to close in
    // on an agent it chases: no separation or avoidance between agents, which would hold every bot a
    // few metres short of its target.
    out.separationWeight = 0.0f;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
}

void NavMeshAgent::beforeCrowdStep() {
    dtCrowdAgent* agent = crowdAgent();
    if (agent == nullptr) {
        return;
    }
    // With updatePosition on the object follows the agent, so an object moved by other code (a
    // respawn, a moving parent) takes the agent along.
    if (updatePosition && m_wrotePosition &&
        glm::distance(transform().position(), m_writtenPosition) > kMovedTolerance) {
        setNextPosition(transform().position());
    }
    if (!m_hasDestination) {
        m_arrived = false;
    } else if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        m_arrived = pathLength(*agent) <= std::max(stoppingDistance, kArrivalEpsilon);
    }
    dtCrowdAgentParams params{};
    crowdParams(params);
    m_world->crowd()->updateAgentParameters(m_crowdIndex, &params);
}

void NavMeshAgent::afterCrowdStep(float dt) {
    if (const dtCrowdAgent* agent = crowdAgent();
        agent != nullptr && agent->state == DT_CROWDAGENT_STATE_WALKING) {
        followWithObject(*agent, dt);
    }
}

void NavMeshAgent::joinedCrowd(int index) {
    m_crowdIndex = index;
    m_reportedFull = false;
    m_arrived = false;
    m_wrotePosition = false;
    if (m_hasDestination) {
        requestDestination();
    }
}

void NavMeshAgent::leftCrowd() {
    m_crowdIndex = -1;
    m_arrived = false;
    m_wrotePosition = false;
}

bool NavMeshAgent::requestDestination() {
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    if (!m_world->findNearest(m_destination, ref, nearest)) {
        resetPath();
        return false;
    }
    m_destination = nearest;
    return m_world->crowd()->requestMoveTarget(m_crowdIndex, ref, &nearest.x);
}

bool NavMeshAgent::relocate(const Vec3& point, bool keepPath) {
    dtCrowdAgent* agent = crowdAgent();
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    if (agent == nullptr || !m_world->findNearest(point, ref, nearest)) {
        return false;
    }
    agent->corridor.reset(ref, &nearest.x);
    agent->boundary.reset();
    dtVcopy(agent->npos, &nearest.x);
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    agent->topologyOptTime = 0.0f;
    if (keepPath && m_hasDestination) {
        requestDestination();
    } else {
        dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
        dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
        dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
        resetPath();
    }
    return true;
}

float NavMeshAgent::pathLength(dtCrowdAgent& agent) const {
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polygons[kMaxCorners];
    const int count = agent.corridor.findCorners(points, flags, polygons, kMaxCorners, m_world->query(),
                                                 &m_world->filter());
    Vec3 at = toVec3(agent.corridor.getPos());
    float length = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vec3 corner = toVec3(&points[i * 3]);
        length += glm::distance(at, corner);
        at = corner;
    }
    // Corners past the buffer are not listed; the straight line to the end stands in for them.
    if (count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END) == 0) {
        length += glm::distance(at, toVec3(agent.corridor.getTarget()));
    }
    return length;
}

void NavMeshAgent::followWithObject(const dtCrowdAgent& agent, float dt) {
    Transform& own = transform();
    if (updatePosition) {
        const Vec3 position = toVec3(agent.npos);
        if (!m_wrotePosition || position != m_writtenPosition) {
            own.setPosition(position);
        }
        m_writtenPosition = own.position();
        m_wrotePosition = true;
    }
    if (!updateRotation && !updateUpAxis) {
        return;
    }
    const Quat current = own.rotation();
    Quat turned = updateUpAxis ? glm::angleAxis(yawOf(current), kUp) : current;
    const Vec3 heading(agent.vel[0], 0.0f, agent.vel[2]);
    if (updateRotation && glm::length(heading) > kMinTurnSpeed) {
        const float maxTurn = nonNegative(angularSpeed) * kDegToRad * dt;
        const float turn =
            std::clamp(wrapAngle(std::atan2(heading.x, heading.z) - yawOf(turned)), -maxTurn, maxTurn);
        turned = glm::angleAxis(turn, kUp) * turned;
    }
    if (angleBetween(current, turned) > 1e-3f) {
        own.setRotation(glm::normalize(turned));
    }
}

} // namespace engine
