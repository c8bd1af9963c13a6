#include "BenchIterations.h"
#include "ScratchDataFolder.h"
#include "content/arena/TestArena.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace ka::content;

namespace {

// A test arena with `bots` bots fighting, the match started and a few seconds in, so that the
// fighters are closing in and swinging.
struct RunningMatch {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    TestArenaObjects arena;

    explicit RunningMatch(int bots) {
        TestArenaOptions options;
        options.botCount = bots;
        options.withPlayer = false;
        arena = TestArena::build(options);
        engine->runFrames(2, 0.02f);
        arena.match->StartGame();
        engine->runFrames(150, 0.02f);
    }
    bool decided() const { return arena.match->GetPlayers().size() <= 1; }
};

// One frame of one fixed step of the whole game with `state.range(0)` fighters in a brawl: logic,
// animation, path agents, triggers and physics. A match that has been decided is replaced (outside
// the timing) so that every measured step is one of a fight. The bots' levels come from a fresh store,
// so the figures do not depend on the machine's saved game.
void BM_MatchStep(benchmark::State& state) {
    ScratchDataFolder data;
    const auto fighters = static_cast<int>(state.range(0));
    auto match = std::make_unique<RunningMatch>(fighters);
    for (auto _ : state) {
        match->engine->tick(0.02f);
        if (match->decided()) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<RunningMatch>(fighters);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * fighters);
}
BENCHMARK(BM_MatchStep)
    ->RangeMultiplier(2)
    ->Range(2, 16)
    ->Apply(iterationsFromEnvironment)
    ->Unit(benchmark::kMicrosecond);

} // namespace
