#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of many endless position tweens (the cost of the tween pass with a crowded screen).
void BM_TweenFrameMoveTweens(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Transform& target = engine::GameObject::create("moving")->transform();
        engine::Tweens::moveTo(target, engine::Vec3(static_cast<float>(i), 1.0f, 0.0f), 1.0f)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    engine.tick(kFrame);
    for (auto _ : state) {
        engine.tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrameMoveTweens)->Arg(100)->Arg(1000);

// One frame of many moving platforms: endless four-waypoint sequences with an eased timeline.
void BM_TweenFramePlatformSequences(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Transform& platform = engine::GameObject::create("platform")->transform();
        engine::SequenceHandle path = engine::Tweens::sequence();
        for (int waypoint = 0; waypoint < 4; ++waypoint) {
            const engine::Vec3 end(static_cast<float>(waypoint % 2), 0.0f, static_cast<float>(waypoint));
            path.append(engine::Tweens::moveTo(platform, end, 0.7f).setEase(engine::Ease::InOutSine));
        }
        path.setLoops(-1).setEase(engine::Ease::InOutQuad);
    }
    engine.tick(kFrame);
    for (auto _ : state) {
        engine.tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFramePlatformSequences)->Arg(100);

// Starting and finishing a jump pad's position shake (drawing its path included).
void BM_TweenShakeStartToEnd(benchmark::State& state) {
    engine::Engine engine;
    engine::Transform& pad = engine::GameObject::create("pad")->transform();
    for (auto _ : state) {
        engine::Tweens::shakePosition(pad, 1.0f, engine::Vec3(1.0f), 10, 90.0f, true,
                                      engine::ShakeRandomness::Harmonic)
            .complete();
        engine.tick(kFrame);
    }
}
BENCHMARK(BM_TweenShakeStartToEnd);

} // namespace
