/*
 * Runs path agents inside a whole Engine on a floor with a wall across its middle, and checks
 * steering, stopping, teleports, mesh rebuilds and the crowd's capacity. The fixture builds the
 * mesh before each test; a test then places an agent, gives it a destination, steps the engine and
 * compares velocity, simulated position and object transform. Tests that switch the agent's own
 * updates off read the simulation through nextPosition() and velocity(), because the object's
 * transform then no longer follows it.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "NavTestGeometry.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Seconds per frame, so 50 steps make one second. BodyDriver moves its body by the same step, so
// the two must stay equal.
constexpr float kStep = 0.02f;

// Stands in for a fighter's body: it walks at its own speed in the direction of the agent's
// velocity and feeds its position back as the agent's simulated position every physics step, with
// the agent's own updates switched off.
class BodyDriver : public Component {
    KA_COMPONENT(BodyDriver)
public:
    // Has to be set before the first step, because FixedUpdate uses it without a check.
    Ref<NavMeshAgent> agent;
    // Position of the feet, kept apart from the object's transform so that a test can still see
    // whether the agent moved the object.
    Vec3 body{0.0f};
    // Metres per second, independent of the agent's own speed: at 4 the body covers 0.08 m per
    // step, where an agent with speed 1 expects 0.02 m.
    float walkSpeed = 4.0f;
    // Stays true once set, so a single step inside the wall is enough to fail the test at its end.
    bool enteredWall = false;

    void FixedUpdate() override {
        const Vec3 velocity = agent->velocity();
        // Normalizing a zero velocity would give NaN and spoil the body's position for good.
        // Skipping it also lets the body stand still once the agent stops.
        if (glm::length(velocity) > 1e-5f) {
            body += glm::normalize(velocity) * walkSpeed * kStep;
        }
        // The wall block's own footprint, tested against the body's centre with no allowance for
        // the agent's radius.
        if (std::abs(body.x) < 3.0f && std::abs(body.z) < 0.5f) {
            enteredWall = true;
        }
        agent->setNextPosition(body + Vec3(0.0f, 1.0f, 0.0f)); // hips are a metre above the feet
    }
};

class NavMeshAgentTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // mesh.
    void SetUp() override { ASSERT_TRUE(world.build(navtest::floorWithWall())); }

    // The position is set before the component is added, so the agent starts where the test wants
    // it and not at the object's default place.
    NavMeshAgent* makeAgent(const Vec3& position, const char* name = "agent") {
        GameObject* object = GameObject::create(name);
        object->transform().setPosition(position);
        return object->addComponent<NavMeshAgent>();
    }
    // Leaves the agent simulating while its object's position, rotation and up axis belong to
    // other code.
    static void switchUpdatesOff(NavMeshAgent& agent) {
        agent.updatePosition = false;
        agent.updateRotation = false;
        agent.updateUpAxis = false;
    }
    void step(int steps = 1) { engine.runFrames(steps, kStep); }

    // Declared before world, whose initializer looks its system up through Engine::current();
    // members are built in declaration order.
    Engine engine;
    NavigationWorld& world = Engine::current().system<NavigationWorld>();
};

// Leaves height out, since the mesh surface may lie slightly off the floor's y.
float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The wall spans x from -3 to 3, so a route past either end needs a corner outside that range.
bool goesRoundTheWall(const std::vector<Vec3>& corners) {
    return std::any_of(corners.begin(), corners.end(), [](const Vec3& c) { return std::abs(c.x) > 3.0f; });
}

TEST_F(NavMeshAgentTest, SteersRoundTheWallAndMovesItsObject) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    const Vec3 goal(0, 0, 4);
    ASSERT_TRUE(agent->setDestination(goal));
    step();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->hasPath());
    const std::vector<Vec3> corners = agent->pathCorners();
    EXPECT_TRUE(goesRoundTheWall(corners));
    // corners[0] is the start of the path and corners[1] its first turn, so this is the direction
    // in which the agent should set off.
    const Vec3 toFirstCorner = corners[1] - corners[0];
    EXPECT_GT(glm::dot(agent->velocity(), toFirstCorner), 0.0f) << "heads for the end of the wall";

    const float startRemaining = agent->remainingDistance();
    // Even round the bare wall, with no room for a radius, the way is 4.61 + 1 + 4.61 = 10.22 m,
    // so 8.5 separates the two routes with room to spare.
    EXPECT_GT(startRemaining, 8.5f) << "longer than the straight 8 m";
    step(50);
    EXPECT_LT(agent->remainingDistance(), startRemaining - 2.5f);
    EXPECT_EQ(agent->transform().position(), agent->nextPosition());
    // Height is dropped so that only the turn about the vertical counts. A dot product above 0.9
    // allows about 26 degrees between facing and motion.
    const Vec3 heading = glm::normalize(Vec3(agent->velocity().x, 0.0f, agent->velocity().z));
    EXPECT_GT(glm::dot(agent->transform().forward(), heading), 0.9f) << "turned toward its motion";

    step(250);
    EXPECT_LT(glm::distance(agent->transform().position(), goal), 0.2f);
    EXPECT_LE(glm::length(agent->velocity()), 1e-5f);
}

TEST_F(NavMeshAgentTest, ADrivenBodyFollowsTheVelocityRoundTheWall) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    switchUpdatesOff(*agent);
    // Slower than the body's 4 m/s on purpose: the body runs ahead of what the agent simulates,
    // and the agent has to steer from the position fed back to it.
    agent->speed = 1.0f;
    agent->stoppingDistance = 1.0f;
    auto* driver = agent->gameObject().addComponent<BodyDriver>();
    driver->agent = agent;
    driver->body = Vec3(0, 0, -4);
    const Vec3 goal(0, 0, 4);
    // 400 steps are 8 s, enough for 32 m at walking speed on a route of roughly 10 m, so the body
    // has time to arrive and come to rest.
    for (int i = 0; i < 400; ++i) {
        if (i % 5 == 0) {
            agent->setDestination(goal); // a chasing bot updates its destination every 0.1 s
        }
        step();
    }
    EXPECT_FALSE(driver->enteredWall);
    EXPECT_LT(glm::distance(driver->body, goal), 1.3f) << "stops about its stopping distance away";
    EXPECT_LE(glm::length(agent->velocity()), 1e-5f);
    EXPECT_EQ(agent->transform().position(), Vec3(0, 0, -4)) << "the agent never moved its object";
}

TEST_F(NavMeshAgentTest, StandsStillInsideItsStoppingDistance) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    agent->speed = 1.0f;
    agent->stoppingDistance = 3.0f;
    // The goal is 2 m away, inside the stopping distance of 3 m, so the agent gets a path but has
    // no reason to move.
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, -6)));
    step(10);
    EXPECT_LE(glm::length(agent->velocity()), 1e-5f);
    EXPECT_LT(flatDistance(agent->nextPosition(), Vec3(0, 0, -4)), 0.01f);
    EXPECT_TRUE(agent->hasPath());

    agent->stoppingDistance = 0.5f; // changed at run time, as a bot closing in does
    step(5);
    EXPECT_GT(glm::length(agent->velocity()), 0.1f);
    // From 2 m down to 0.5 m is 1.5 m, about 1.5 s at speed 1; 150 steps give it 3 s.
    step(150);
    EXPECT_LE(glm::length(agent->velocity()), 1e-5f);
    // It brakes once inside the stopping distance, so it comes to rest a little past it.
    EXPECT_NEAR(flatDistance(agent->nextPosition(), Vec3(0, 0, -6)), 0.45f, 0.1f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentSlowsToAStopAndResumesItsPath) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, 4)));
    step(25);
    ASSERT_GT(glm::length(agent->velocity()), 1.0f);
    agent->isStopped = true;
    step(25);
    EXPECT_LE(glm::length(agent->velocity()), 1e-5f);
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";
    const Vec3 stoppedAt = agent->nextPosition();
    step(10);
    // Exact equality is meant: a stopped agent may not drift at all.
    EXPECT_EQ(agent->nextPosition(), stoppedAt);
    agent->isStopped = false;
    // No new setDestination() call, so the regained speed has to come from the path that was kept.
    step(10);
    EXPECT_GT(glm::length(agent->velocity()), 1.0f);
}

TEST_F(NavMeshAgentTest, SetNextPositionMovesTheSimulatedPositionAndKeepsThePath) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    switchUpdatesOff(*agent);
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, 4)));
    step();
    agent->setNextPosition(Vec3(5, 1, -2)); // hip height above the floor
    const Vec3 simulated = agent->nextPosition();
    EXPECT_NEAR(simulated.x, 5.0f, 1e-3f);
    EXPECT_NEAR(simulated.z, -2.0f, 1e-3f);
    EXPECT_NEAR(simulated.y, 0.0f, 0.2f) << "snapped to the floor";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(flatDistance(agent->destination(), Vec3(0, 0, 4)), 1e-3f);

    // Pushed against the wall's side the position slides along the mesh edge instead of entering it.
    agent->setNextPosition(Vec3(1, 1, 0));
    // The target lies inside the block. The wall's face is at z = -0.5 and the agent radius of 0.4
    // m moves the mesh edge to about -0.9, so -0.8 leaves a little room.
    EXPECT_LT(agent->nextPosition().z, -0.8f);
    step();
    EXPECT_GT(glm::length(agent->velocity()), 0.0f);
}

TEST_F(NavMeshAgentTest, WithItsUpdatesOffTheAgentNeverMovesItsObject) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0.5f, -4));
    switchUpdatesOff(*agent);
    Transform& transform = agent->transform();
    const Quat tilted = eulerDegrees(20.0f, 70.0f, 0.0f);
    transform.setRotation(tilted);
    // Read after the test's own setRotation(), so that only later writes to the transform can
    // change it.
    const auto stamp = transform.hierarchyStamp();
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, 4)));
    step(100);
    // Shows that the simulation did travel; otherwise an unmoved object would prove nothing.
    EXPECT_GT(glm::distance(agent->nextPosition(), Vec3(0, 0, -4)), 1.0f);
    EXPECT_EQ(transform.hierarchyStamp(), stamp);
    EXPECT_EQ(transform.position(), Vec3(0, 0.5f, -4));
}

TEST_F(NavMeshAgentTest, KnockedOntoAnotherIslandItReplansFromThere) {
    NavInputGeometry islands = navtest::floorWithWall();
    // The first floor ends at x = 10 and this one starts at 14, so no path joins them.
    navtest::addFloor(islands, 14.0f, -3.0f, 20.0f, 3.0f);
    ASSERT_TRUE(world.build(islands));
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    switchUpdatesOff(*agent);
    ASSERT_TRUE(agent->setDestination(Vec3(17, 0, 0)));
    step();
    // Sliding along the mesh cannot cross the gap, so the agent has to be placed anew on the
    // second island.
    agent->setNextPosition(Vec3(16, 1, 1));
    EXPECT_LT(glm::distance(agent->nextPosition(), Vec3(16, 0, 1)), 0.2f);
    // The goal is now 1.41 m away and the destination is not set again: the agent has to plan anew
    // by itself within 2 s.
    step(100);
    EXPECT_LT(glm::distance(agent->nextPosition(), Vec3(17, 0, 0)), 0.2f)
        << "reached the once unreachable goal";
}

TEST_F(NavMeshAgentTest, WarpAndMovesByOtherCodeTakeTheAgentAlong) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, 4)));
    step(10);
    ASSERT_TRUE(agent->warp(Vec3(6, 2, 6)));
    EXPECT_LT(glm::distance(agent->transform().position(), Vec3(6, 0, 6)), 0.2f);
    EXPECT_FALSE(agent->hasPath()) << "a warp forgets the destination";
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
    // This point is far off the floor, so the warp is refused.
    EXPECT_FALSE(agent->warp(Vec3(40, 0, 40)));

    agent->transform().setPosition(Vec3(-6, 0, 6)); // a respawn moves the object
    // Unlike warp(), a plain move of the transform is picked up during the next step, so the check
    // has to wait for one.
    step();
    EXPECT_LT(glm::distance(agent->nextPosition(), Vec3(-6, 0, 6)), 0.2f);
    EXPECT_LT(glm::distance(agent->transform().position(), Vec3(-6, 0, 6)), 0.2f);
}

TEST_F(NavMeshAgentTest, DisabledAgentsLeaveTheCrowd) {
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, 4)));
    step(10);
    EXPECT_EQ(world.crowdAgentCount(), 1);
    agent->setEnabled(false);
    // Read without a step in between: disabling takes the agent out of the crowd at once.
    EXPECT_EQ(world.crowdAgentCount(), 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
    EXPECT_FALSE(agent->setDestination(Vec3(0, 0, 4)));
    agent->setNextPosition(Vec3(1, 1, 1)); // a driver may keep feeding it: no effect, no harm

    agent->setEnabled(true);
    step();
    EXPECT_EQ(world.crowdAgentCount(), 1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath()) << "re-enabled agents start without a destination";
    GameObject::destroy(agent->gameObject());
    // The agent pointer may no longer be used from here on, so only the world is asked.
    step();
    EXPECT_EQ(world.crowdAgentCount(), 0);
}

TEST_F(NavMeshAgentTest, AgentsJoinMeshesBuiltLaterAndKeepTheirDestinationsAcrossRebuilds) {
    // Drops the mesh that SetUp built, so the agent is created with nothing to stand on.
    world.clear();
    NavMeshAgent* agent = makeAgent(Vec3(0, 0, -4));
    step();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination(Vec3(0, 0, 4)));
    EXPECT_EQ(agent->nextPosition(), Vec3(0, 0, -4));

    ASSERT_TRUE(world.build(navtest::floorWithWall()));
    // No step since the build, so build() itself has to bring waiting agents onto the mesh.
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination(Vec3(0, 0, 4)));
    step(20);
    const Vec3 before = agent->nextPosition();
    ASSERT_TRUE(world.build(navtest::floorWithWall()));
    // Also read before any step: the rebuild carries position, path and destination over to the
    // new mesh.
    EXPECT_LT(glm::distance(agent->nextPosition(), before), 0.05f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(flatDistance(agent->destination(), Vec3(0, 0, 4)), 1e-3f);
    step(300);
    EXPECT_LT(glm::distance(agent->nextPosition(), Vec3(0, 0, 4)), 0.2f);
}

TEST_F(NavMeshAgentTest, AgentsPastTheCrowdCapacityStayOffTheMesh) {
    LogCapture log;
    std::vector<NavMeshAgent*> agents;
    // The <= makes one agent more than the crowd holds. The last one, i = 32, stands at x = -9 +
    // 0.55 * 32 = 8.6, still on the floor, so only the capacity can keep it off the mesh.
    for (int i = 0; i <= NavigationWorld::kMaxAgents; ++i) {
        agents.push_back(
            makeAgent(Vec3(-9.0f + 0.55f * static_cast<float>(i), 0, -8), i == 32 ? "last" : "agent"));
    }
    // Two steps but one expected error: the message must not repeat while the agent keeps waiting.
    step(2);
    EXPECT_EQ(world.crowdAgentCount(), NavigationWorld::kMaxAgents);
    EXPECT_FALSE(agents.back()->isOnNavMesh());
    EXPECT_EQ(
        log.count(LogLevel::Error, "Path agent on 'last' stays off the mesh: the crowd is full (32 agents)"),
        1);
    agents.front()->setEnabled(false);
    step();
    EXPECT_TRUE(agents.back()->isOnNavMesh()) << "takes the freed place";
}

} // namespace
