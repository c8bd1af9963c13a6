/*
 * Times two parts of navigation: building a mesh from triangles, and stepping a crowd of agents on
 * one. Both take their triangles from the same arena of boxes, put together here. The crowd
 * benchmark builds its mesh once, before timing starts; each iteration then moves the agents,
 * renews their targets on some steps and steps the navigation world by itself.
 */
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Bits 0, 1 and 2 of a corner's number choose high x, y and z: corner 5 has high x, low y and high
// z. `base` shifts the indices past the vertices of the boxes added before.
void addBox(NavInputGeometry& geometry, const Vec3& low, const Vec3& high) {
    const int base = static_cast<int>(geometry.vertices.size());
    for (int i = 0; i < 8; ++i) {
        geometry.vertices.emplace_back((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                                       (i & 4) ? high.z : low.z);
    }
    // Faces wound counter-clockwise seen from outside.
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1},
                             {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces) {
        // Splits a face along its first and third corners: {2, 6, 7, 3} gives 2, 6, 7 and 2, 7, 3,
        // which keeps the winding.
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            geometry.indices.push_back(base + face[corner]);
        }
    }
}

// A 40 x 40 m arena: a slab floor with a dozen blocks of assorted heights standing on it.
NavInputGeometry arena() {
    NavInputGeometry geometry;
    addBox(geometry, Vec3(-20, -1, -20), Vec3(20, 0, 20));
    for (int i = 0; i < 12; ++i) {
        // Four columns by three rows: block 6 starts at x = 5, z = 0 and is 2 m wide and 1.2 m
        // high.
        const float x = -15.0f + 10.0f * static_cast<float>(i % 4);
        const float z = -12.0f + 12.0f * static_cast<float>(i / 4);
        addBox(geometry, Vec3(x, 0, z),
               Vec3(x + 2.0f + static_cast<float>(i % 3), 0.2f + 0.5f * (i % 4), z + 3.0f));
    }
    return geometry;
}

void NavMeshBuildArena(benchmark::State& state) {
    const NavInputGeometry geometry = arena();
    for (auto _ : state) {
        auto mesh = NavMeshData::build(geometry, {});
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(NavMeshBuildArena)->Unit(benchmark::kMillisecond);

// One physics step of eight chasing bots: each feeds its body position back and re-targets.
void NavCrowdStepEightChasers(benchmark::State& state) {
    Engine engine;
    NavigationWorld& world = engine.system<NavigationWorld>();
    world.build(arena());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        GameObject* object = GameObject::create("bot");
        object->transform().setPosition(Vec3(-18.0f + 4.5f * static_cast<float>(i), 0, -18));
        auto* agent = object->addComponent<NavMeshAgent>();
        agent->updatePosition = agent->updateRotation = agent->updateUpAxis = false;
        agent->speed = 1.0f;
        agent->stoppingDistance = 1.5f;
        agents.push_back(agent);
    }
    int step = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& agent = *agents[i];
            agent.setNextPosition(agent.nextPosition() + agent.velocity() * 4.0f * 0.02f + Vec3(0, 1, 0));
            // On steps 0, 5, 10 and so on the agents chase in a ring: agent 0 heads for agent 1,
            // and agent 7 for agent 0.
            if (step % 5 == 0) {
                agent.setDestination(agents[(i + 1) % agents.size()]->nextPosition());
            }
        }
        world.fixedStep(0.02f);
        ++step;
    }
}
BENCHMARK(NavCrowdStepEightChasers)->Unit(benchmark::kMicrosecond);

} // namespace
