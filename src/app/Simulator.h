#pragma once

#include "core/Scene.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A moment of a simulated run: `seconds` of game time after match `match` started.
struct RunMoment {
    int match = 1;
    double seconds = 0.0;
    bool operator==(const RunMoment&) const = default;
};

// What the simulated player does with its gold between matches.
enum class SpendPlan {
    // Opens the upgrade panel and buys the cheaper affordable step (attack on a tie) until none is.
    Upgrades,
    // Keeps the gold.
    None,
};

struct SimulateOptions {
    int matches = 1;
    std::uint64_t seed = 1;
    std::optional<ka::Scene> map;
    // At most this many bots on every map (each map's own number when unset).
    std::optional<int> bots{};
    // The process stops itself here (SIGSTOP), so that a crash test can kill it at a moment it
    // chose: between two frames, never inside one.
    std::optional<RunMoment> stopAt{};
    SpendPlan spend = SpendPlan::Upgrades;
    // The number of this career among several played at once; written on every line when set.
    std::optional<int> run{};
    // Whether the summary follows the lines (a career played among others leaves it to the runner).
    bool summary = true;
};

// What one simulated match produced; written as one JSON line.
struct MatchReport {
    std::optional<int> run{};
    int match = 0;
    std::string map;
    bool win = false;
    bool timeout = false;
    int kills = 0;
    int levelBefore = 1;
    int levelAfter = 1;
    int expGain = 0;
    int goldGain = 0;
    int goldTotal = 0;
    double battleSeconds = 0.0;
    int fighters = 0;
    std::int64_t steps = 0;
    double wallSeconds = 0.0;
    double uprightRatio = 0.0;
    double maxBodySpeed = 0.0;
    std::uint64_t stateHash = 0;
    // After the spending that follows the match; unset when the run does not spend.
    std::optional<int> atkLevel{};
    std::optional<int> hpLevel{};
    int goldSpent = 0;
};

// Plays whole runs of the game headless as fast as the machine allows: the lobby loads a map, the
// start button is pressed, an autopilot drives the player's fighter through the joystick, the match
// runs to its result, the results panel runs to its end and stores the rewards, and the restart
// reloads the lobby, where the player spends its gold as the spend plan says, tapping the lobby's
// buttons. The store and the analytics log are the real ones in the data folder.
class Simulator {
public:
    // A match still running after this much game time is ended as a loss.
    static constexpr double kMatchTimeout = 600.0;
    // Game time the results panel gets to store its rewards and finish its count-ups.
    static constexpr double kResultsSeconds = 4.0;

    explicit Simulator(SimulateOptions options) : m_options(options) {}

    // Runs the matches, one JSON line each on `out`, progress and the summary on `err`. Returns the
    // process exit status: 0, or 1 when the game could not be run, a line could not be written (the
    // run stops there) or the store could not save the results (said once, the run goes on with
    // the progress kept in memory).
    int run(std::ostream& out, std::ostream& err, bool progressBar);

    // The JSON line of a report (no trailing newline).
    static std::string toJsonLine(const MatchReport& report);
    // The report a JSON line of toJsonLine holds; none when the text is not such a line.
    static std::optional<MatchReport> fromJsonLine(const std::string& line);
    // The summary of a run: totals, then win rate and match length for every block of kBlock
    // matches, so that a change of balance shows on the curve and not only on the first matches.
    static std::string summary(const std::vector<MatchReport>& reports);

    static constexpr int kBlock = 50;

private:
    SimulateOptions m_options;
};

} // namespace app
