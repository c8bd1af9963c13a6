#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>

// Instruction counts come from running a benchmark under callgrind twice with two fixed iteration
// counts: the difference is the cost of the extra iterations alone, without the scene's set-up and
// warm-up (scripts/bench-instructions.sh). This Google Benchmark has no command-line option for a
// fixed count, so the benchmarks that apply this take it from KNOCKABOUT_BENCH_ITERATIONS when set.
inline void iterationsFromEnvironment(benchmark::internal::Benchmark* bench) {
    if (const char* text = std::getenv("KNOCKABOUT_BENCH_ITERATIONS")) {
        const long iterations = std::strtol(text, nullptr, 10);
        if (iterations > 0) {
            bench->Iterations(iterations);
        }
    }
}
