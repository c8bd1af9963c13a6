#include "ScratchDataFolder.h"
#include "content/scenes/GameScenes.h"
#include "platform/scene/Engine.h"
#include "ui/battle/UI_InGame.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;

namespace {

constexpr const char* kMaps[] = {"Rooftop", "Hockey", "Space", "Volcano"};

// Building map `state.range(0)` (Rooftop, Hockey, Space, Volcano) and its first frame: what the lobby
// waits for when it loads the map behind itself.
void BM_MapLoad(benchmark::State& state) {
    ScratchDataFolder data;
    const char* map = kMaps[state.range(0)];
    state.SetLabel(map);
    for (auto _ : state) {
        Engine engine;
        ka::content::registerGameScenes(engine.scenes());
        engine.scenes().loadScene(map);
        engine.tick(0.02f);
    }
}
BENCHMARK(BM_MapLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One frame of one fixed step of a running match on map `state.range(0)`: the fighters, the traps,
// the agents and the physics, a few seconds in.
void BM_MapFrame(benchmark::State& state) {
    ScratchDataFolder data;
    const char* map = kMaps[state.range(0)];
    state.SetLabel(map);
    Engine engine;
    ka::content::registerGameScenes(engine.scenes());
    engine.scenes().loadScene(map);
    engine.runFrames(2, 0.02f);
    engine.findObjectOfType<ka::UI_InGame>(true)->OnStartGame();
    engine.runFrames(150, 0.02f);
    for (auto _ : state) {
        engine.tick(0.02f);
    }
}
BENCHMARK(BM_MapFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
