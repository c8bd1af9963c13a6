/*
 * Times a follow camera's frame while its target slides along x, with either no points or eight to
 * keep in view. The points are handed over again before each tick, so that cost is measured too.
 */
#include "platform/render/FollowCamera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// One frame of the follow camera chasing a moving target while keeping N fighters in view.
void BM_FollowCameraFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::Transform& target = engine::GameObject::create("target")->transform();
    auto* camera = engine::GameObject::create("camera")->addComponent<engine::FollowCamera>();
    camera->SetTarget(&target);
    std::vector<engine::FollowCamera::FramePoint> points;
    for (int i = 0; i < state.range(0); ++i) {
        // Points fill rows of five in x while z keeps growing: point 7 lies at (6, 0, 14).
        points.push_back(
            {engine::Vec3(static_cast<float>(i % 5) * 3.0f, 0.0f, static_cast<float>(i) * 2.0f), 0.7f});
    }
    engine.tick(1.0f / 60.0f);
    float x = 0.0f;
    for (auto _ : state) {
        // 0.05 per frame is 3 units a second, so the camera always has movement to follow.
        x += 0.05f;
        target.setPosition(engine::Vec3(x, 0.0f, 0.0f));
        camera->setFramePoints(points);
        engine.tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(camera->transform().position());
    }
}
BENCHMARK(BM_FollowCameraFrame)->Arg(0)->Arg(8);

} // namespace
