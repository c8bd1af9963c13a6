#pragma once

#include "app/Simulator.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Plays several independent careers of `simulate` at once, each in a process of its own: run k
// (from 1) plays in the folder "run-k" of the data folder with the seed runSeed(seed, k), so that it
// prints the same lines as `simulate --seed runSeed(seed, k) --data-dir DATA/run-k` played alone,
// each line led by its "run". The lines reach the output as the runs print them; each run's error
// messages are passed on with the run named; the summary pools the runs and lists their seeds.
class CareerRunner {
public:
    struct Options {
        int runs = 1;
        // Runs played at the same time, each in its own process.
        int jobs = 1;
        std::uint64_t seed = 1;
        // Matches of every run, for the progress bar.
        int matches = 1;
    };

    // Plays run `run` in a child process whose standard output and error are the runner's pipes;
    // returns the child's exit status.
    using PlayRun = std::function<int(int run, std::uint64_t seed)>;

    explicit CareerRunner(Options options) : m_options(options) {}

    // Plays every run; returns 0, or 1 when a run failed (said on `err`) or a line could not be
    // written (the runs still playing are stopped).
    int run(std::ostream& out, std::ostream& err, bool progressBar, const PlayRun& play) const;

    // The seed of run `run`: the seed and the run's number mixed so that neighbouring seeds and
    // runs do not share careers.
    static std::uint64_t runSeed(std::uint64_t seed, int run);

    // The summary of several runs: totals, then every block's win rate and median length pooled
    // over the runs next to the lowest and highest of the runs' own figures. `wallSeconds` is the
    // time the whole set took, for the throughput.
    static std::string summary(const std::vector<std::vector<MatchReport>>& runs, double wallSeconds);

private:
    Options m_options;
};

} // namespace app
