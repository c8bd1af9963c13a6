#include "app/Simulator.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// A whole run on one map: lobby, match with the autopilot, results, restart. Reports how many
// seconds of game time are simulated per second of wall time.
void BM_WholeRun(benchmark::State& state, ka::Scene map) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "knockabout-bench-run";
    double simulated = 0.0;
    double wall = 0.0;
    int fighters = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        engine::DataFolder::setPath(folder);
        engine::SettingsStore::close();
        std::ostringstream out;
        std::ostringstream err;
        app::Simulator simulator({1, 7, map});
        simulator.run(out, err, false);
        const auto line = nlohmann::json::parse(out.str());
        simulated += line["battle_seconds"].get<double>();
        wall += line["wall_seconds"].get<double>();
        fighters = line["fighters"].get<int>();
    }
    engine::SettingsStore::close();
    std::filesystem::remove_all(folder);
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["fighters"] = fighters;
}

BENCHMARK_CAPTURE(BM_WholeRun, Space, ka::Scene::Space)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WholeRun, Hockey, ka::Scene::Hockey)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
