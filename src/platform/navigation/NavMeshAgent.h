#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

class NavigationWorld;

// A path agent: a member of the navigation crowd that plans a path to its destination and steers
// along it, keeping clear of walls and of other agents. While enabled it is in the crowd of the
// current mesh (joining at its object's position on first use or on the next physics step, or when
// a mesh is built); disabling it takes it out.
//
// The crowd moves a simulated position every physics step. With updatePosition (and
// updateRotation) on, the object follows it; with all three update switches off the object is
// never touched, and a driver reads velocity() and feeds its body's position back with
// setNextPosition() every step.
class NavMeshAgent final : public Component {
    KA_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent() = default;
    // Copies the settings; the copy joins the crowd on its own, with no destination.
    NavMeshAgent(const NavMeshAgent& other);

    // Settings, read every physics step (so they may change at any time).
    float speed = 3.5f;          // top speed along the path, metres per second
    float acceleration = 8.0f;   // how fast the velocity may change, metres per second squared
    float angularSpeed = 120.0f; // turning speed of the object with updateRotation, degrees per second
    float radius = 0.4f;         // the agent's footprint for steering around other agents, metres
    float height = 1.8f;         // the agent's height, metres
    // The agent counts as arrived, and asks for no more speed, when the remaining distance along
    // its path is at most this.
    float stoppingDistance = 0.0f;
    // While set the agent keeps its path but asks for zero velocity, so it slows to a stop.
    bool isStopped = false;
    bool updatePosition = true; // move the object to the simulated position after every step
    bool updateRotation = true; // turn the object toward the direction of motion
    bool updateUpAxis = true;   // keep the object's up axis on the mesh's up (world +Y)

    // Plans a path to the mesh point nearest `point`; false when the agent is not on a mesh or no
    // mesh point lies near `point` (the previous destination then stays).
    bool setDestination(const Vec3& point);
    // The destination on the mesh, or the simulated position when there is none.
    Vec3 destination() const;
    // Forgets the destination; the agent slows to a stop.
    void resetPath();
    // True while the agent has a destination it is steering to (possibly only partway, when the
    // destination cannot be reached).
    bool hasPath() const;
    // Distance along the path from the simulated position to its end; infinity without a path.
    float remainingDistance() const;
    // The corners of the path ahead, starting at the simulated position (at most 16 points).
    std::vector<Vec3> pathCorners() const;
    // The crowd's current velocity of the agent, metres per second; zero off the mesh.
    Vec3 velocity() const;
    // The velocity the agent steers toward, before acceleration limits.
    Vec3 desiredVelocity() const;
    // The simulated position on the mesh; the object's position while off the mesh.
    Vec3 nextPosition() const;
    // Moves the simulated position toward `point` over the mesh surface (sliding along edges,
    // snapped to the surface) without resetting the path. A point on a part of the mesh the surface
    // does not lead to (knocked over a gap) relocates the agent there and replans.
    void setNextPosition(const Vec3& point);
    // Puts the agent on the mesh point nearest `point` (and the object there with updatePosition),
    // forgetting its destination; false when no mesh point is near.
    bool warp(const Vec3& point);
    // True while the agent is in the crowd on a mesh polygon.
    bool isOnNavMesh() const;

    // Registers with the navigation world; the crowd place follows on first use or the next step.
    void OnEnable() override;
    // Leaves the crowd and forgets the destination.
    void OnDisable() override;

private:
    friend class NavigationWorld;

    // The crowd member, or null while out of the crowd.
    dtCrowdAgent* crowdAgent() const;
    // Joins the crowd at the object's position when not yet in it; true when in it.
    bool ensureJoined();
    // The crowd's parameters for this agent's current settings.
    void crowdParams(dtCrowdAgentParams& out) const;
    // Called by the world around every crowd update.
    void beforeCrowdStep();
    void afterCrowdStep(float dt);
    // Called by the world when the agent entered the crowd with index `index`.
    void joinedCrowd(int index);
    void leftCrowd();
    // Re-issues the stored destination to the crowd.
    bool requestDestination();
    // Places the crowd member on the mesh point nearest `point`; false when there is none.
    bool relocate(const Vec3& point, bool keepPath);
    float pathLength(dtCrowdAgent& agent) const;
    void followWithObject(const dtCrowdAgent& agent, float dt);

    NavigationWorld* m_world = nullptr; // set while registered (enabled)
    int m_crowdIndex = -1;
    bool m_hasDestination = false;
    Vec3 m_destination{0.0f};
    // Whether the agent was within its stopping distance when its path was last known; kept while
    // a new path is being planned so that re-setting the same destination does not restart it.
    bool m_arrived = false;
    bool m_reportedFull = false;
    bool m_wrotePosition = false;
    Vec3 m_writtenPosition{0.0f};
};

} // namespace engine
