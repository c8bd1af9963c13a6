/*
 * Plays several careers side by side, each in a forked child, and merges what they print. start()
 * forks a child with two pipes; run() keeps up to `jobs` children going, waits on their pipes with
 * poll, cuts the bytes into lines and passes them on, collecting the match reports per run. A run
 * is reaped once both its pipes have ended, and its place goes to the next one. When none is left,
 * summary() turns the reports into tables.
 */
#include "app/CareerRunner.h"

#include "app/RunProgress.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iomanip>
#include <iostream>
#include <optional>
#include <ostream>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

constexpr std::string_view kPrefix = "knockabout simulate: ";
constexpr std::string_view kProgramPrefix = "knockabout: ";

// One run being played: its process and what it has printed so far, line by line.
struct Child {
    int run = 0;
    pid_t pid = -1;
    // The read ends of its standard output and error; -1 once at their end.
    int fds[2] = {-1, -1};
    // Index 0 is output and 1 is error, as in `fds`; each holds the bytes read since the last line
    // end.
    std::string pending[2];
};

void closeFds(Child& child) {
    for (int& fd : child.fds) {
        if (fd >= 0) {
            close(fd);
            // The -1 makes a second call do nothing, and poll skips entries with a negative
            // descriptor.
            fd = -1;
        }
    }
}

// Starts run `run` in a child process; none when no pipe or process could be made.
std::optional<Child> start(int run, std::uint64_t seed, std::vector<Child>& others,
                           const CareerRunner::PlayRun& play, std::ostream& runnerOut,
                           std::ostream& runnerErr) {
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    // Whatever the runner has buffered must not be printed a second time by the child.
    runnerOut.flush();
    runnerErr.flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        // The other runs' pipes must close when those runs end, not when this one does.
        for (Child& other : others) {
            closeFds(other);
        }
        const int status = play(run, seed);
        std::cout.flush();
        std::cerr.flush();
        // Exiting ends the child here; returning would carry it into the runner's own loop, where
        // it would start runs itself.
        std::exit(status);
    }
    // The runner must let go of the write ends, or its reads would never see the end of a pipe and
    // the run would never count as finished.
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return std::nullopt;
    }
    Child child;
    child.run = run;
    child.pid = pid;
    child.fds[0] = out[0];
    child.fds[1] = err[0];
    return child;
}

// "knockabout simulate: run 3: MESSAGE" for a run's error line, with or without its own prefix.
std::string namedError(int run, std::string_view line) {
    // For run 3, "knockabout: not a folder" becomes "knockabout simulate: run 3: not a folder". A
    // line with neither prefix is kept whole behind the run's name.
    for (const std::string_view prefix : {kPrefix, kProgramPrefix}) {
        if (line.substr(0, prefix.size()) == prefix) {
            line.remove_prefix(prefix.size());
        }
    }
    std::string named(kPrefix);
    named.append("run ").append(std::to_string(run)).append(": ").append(line);
    return named;
}

// An empty result means success, which only exit status 0 gives; status 2 gives "stopped with exit
// status 2".
std::string exitProblem(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? std::string()
                                        : "stopped with exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "ended in an unknown way";
}

} // namespace

// The arithmetic wraps at 64 bits and each step can be undone, the multipliers being odd, so two
// different runs of one seed never get the same result. Changing a constant changes which career a
// seed replays.
std::uint64_t CareerRunner::runSeed(std::uint64_t seed, int run) {
    // splitmix64's finaliser over the seed and the run's number.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(run);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int CareerRunner::run(std::ostream& out, std::ostream& err, bool progressBar, const PlayRun& play) const {
    const auto wallStart = std::chrono::steady_clock::now();
    const int runs = std::max(1, m_options.runs);
    // `runs` is raised to at least 1 beforehand because clamp needs an upper limit no lower than
    // its lower one. 8 jobs for 3 runs become 3.
    const int jobs = std::clamp(m_options.jobs, 1, runs);
    // Run k fills slot k - 1, so the order in which runs finish does not matter.
    std::vector<std::vector<MatchReport>> reports(static_cast<std::size_t>(runs));
    std::vector<Child> playing;
    int next = 1;
    int linesDone = 0;
    const int linesExpected = runs * m_options.matches;
    bool failed = false;
    bool outputLost = false;

    const auto takeLine = [&](Child& child, int stream, const std::string& line) {
        if (stream == 1) {
            err << namedError(child.run, line) << "\n" << std::flush;
            return;
        }
        // Once a write has failed, further output lines are dropped, while error lines are still
        // passed on above.
        if (outputLost) {
            return;
        }
        out << line << '\n' << std::flush;
        if (!out) {
            err << kPrefix << "could not write a line of run " << child.run
                << " to the standard output; stopping\n";
            outputLost = true;
            return;
        }
        // A line that is no match report has still been passed on and moves the bar, but adds
        // nothing to the summary.
        if (const std::optional<MatchReport> report = Simulator::fromJsonLine(line)) {
            reports[static_cast<std::size_t>(child.run - 1)].push_back(*report);
        }
        if (progressBar) {
            drawProgress(err, ++linesDone, linesExpected);
        }
    };

    while (!outputLost && (next <= runs || !playing.empty())) {
        while (next <= runs && static_cast<int>(playing.size()) < jobs) {
            std::optional<Child> child = start(next, runSeed(m_options.seed, next), playing, play, out, err);
            if (!child) {
                err << kPrefix << "could not start run " << next << ": " << std::strerror(errno) << "\n";
                failed = true;
            } else {
                playing.push_back(std::move(*child));
            }
            // Moves on even after a failed start, so that run is not tried again and its reports
            // stay empty.
            ++next;
        }
        // Nothing is left to start or to wait for here; poll with no descriptors and no timeout
        // would wait for good.
        if (playing.empty()) {
            break;
        }
        // Two entries per child, ended pipes included, so entry i belongs to child i / 2 and
        // stream i % 2: entry 5 is the error pipe of playing[2].
        std::vector<pollfd> fds;
        for (const Child& child : playing) {
            for (int fd : child.fds) {
                fds.push_back({fd, POLLIN, 0});
            }
        }
        // When a signal interrupts the wait, the `revents` are still 0, so the loop below skips
        // the entries and poll is called again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            err << kPrefix << "could not wait for the runs: " << std::strerror(errno) << "\n";
            failed = true;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A pipe whose writer has gone may report POLLHUP alone, and that too must lead to the
            // read that finds the end.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            Child& child = playing[i / 2];
            const int stream = static_cast<int>(i % 2);
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                // A last line without a line end is handed on too.
                if (!child.pending[stream].empty()) {
                    takeLine(child, stream, child.pending[stream]);
                    child.pending[stream].clear();
                }
                close(child.fds[stream]);
                child.fds[stream] = -1;
                continue;
            }
            std::string& pending = child.pending[stream];
            pending.append(buffer, static_cast<std::size_t>(count));
            // One read may hold several lines or only part of one: "ab\ncd" hands on "ab" and
            // leaves "cd" for the next read.
            for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                takeLine(child, stream, pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        // Finished children are erased only after the reads, because the poll entries are tied to
        // positions in `playing`.
        for (auto it = playing.begin(); it != playing.end();) {
            if (it->fds[0] >= 0 || it->fds[1] >= 0) {
                ++it;
                continue;
            }
            int status = 0;
            // Waits for the process to exit and collects its status, trying again when a signal
            // interrupts.
            while (waitpid(it->pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (const std::string problem = exitProblem(status); !problem.empty()) {
                if (progressBar) {
                    err << "\n";
                }
                err << kPrefix << "run " << it->run << " " << problem << "\n" << std::flush;
                failed = true;
            }
            it = playing.erase(it);
        }
    }
    if (outputLost) {
        for (Child& child : playing) {
            // Each child is waited for after its SIGTERM, so none is left behind as a zombie.
            kill(child.pid, SIGTERM);
            closeFds(child);
            int status = 0;
            while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        return 1;
    }
    if (progressBar) {
        err << "\n";
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    err << summary(reports, wall);
    // What replays a run alone.
    err << "\nrun  seed\n";
    for (int run = 1; run <= runs; ++run) {
        err << std::setw(3) << run << "  " << runSeed(m_options.seed, run) << "\n";
    }
    return failed ? 1 : 0;
}

std::string CareerRunner::summary(const std::vector<std::vector<MatchReport>>& runs, double wallSeconds) {
    std::size_t matches = 0;
    int wins = 0;
    double kills = 0.0;
    double battle = 0.0;
    int levels = 0;
    std::size_t longest = 0;
    for (const std::vector<MatchReport>& run : runs) {
        longest = std::max(longest, run.size());
        for (const MatchReport& report : run) {
            ++matches;
            wins += report.win ? 1 : 0;
            kills += report.kills;
            battle += report.battleSeconds;
            levels += report.levelAfter - report.levelBefore;
        }
    }
    // With no matches the sums are 0 too, and dividing by 1 prints zeros instead of NaN.
    const double count = matches == 0 ? 1.0 : static_cast<double>(matches);
    std::string text =
        "runs  matches  wins  mean kills  mean length (s)  levels gained  simulated s per wall s\n";
    char row[240];
    std::snprintf(row, sizeof row, "%4zu  %7zu  %4d  %10.2f  %15.1f  %13d  %22.1f\n", runs.size(), matches,
                  wins, kills / count, battle / count, levels,
                  wallSeconds > 0.0 ? battle / wallSeconds : 0.0);
    text += row;

    text += "\nmatches   win rate  runs' win rates  median length (s)  runs' medians (s)  under 30 s\n";
    // One row per block of match numbers: with blocks of 10 and a longest run of 25, the rows
    // would be 1-10, 11-20 and 21-25.
    for (std::size_t first = 0; first < longest; first += Simulator::kBlock) {
        const std::size_t end = first + Simulator::kBlock;
        std::vector<double> lengths;
        int blockWins = 0;
        int shortOnes = 0;
        double lowestRate = 1.0;
        double highestRate = 0.0;
        double lowestMedian = 0.0;
        double highestMedian = 0.0;
        bool anyRun = false;
        std::size_t last = first;
        for (const std::vector<MatchReport>& run : runs) {
            // Runs that ended before this block are left out. As `first` is below `longest`, at
            // least one run remains, so `lengths` is not empty when it divides below.
            if (run.size() <= first) {
                continue;
            }
            std::vector<double> runLengths;
            int runWins = 0;
            for (std::size_t i = first; i < std::min(end, run.size()); ++i) {
                runWins += run[i].win ? 1 : 0;
                shortOnes += run[i].battleSeconds < 30.0 ? 1 : 0;
                runLengths.push_back(run[i].battleSeconds);
            }
            last = std::max(last, std::min(end, run.size()));
            blockWins += runWins;
            lengths.insert(lengths.end(), runLengths.begin(), runLengths.end());
            const double rate = static_cast<double>(runWins) / static_cast<double>(runLengths.size());
            const double runMedian = median(runLengths);
            // The first run counted replaces the starting values, so those never show up as
            // extremes.
            lowestRate = anyRun ? std::min(lowestRate, rate) : rate;
            highestRate = anyRun ? std::max(highestRate, rate) : rate;
            lowestMedian = anyRun ? std::min(lowestMedian, runMedian) : runMedian;
            highestMedian = anyRun ? std::max(highestMedian, runMedian) : runMedian;
            anyRun = true;
        }
        char rates[40];
        std::snprintf(rates, sizeof rates, "%.0f-%.0f%%", 100.0 * lowestRate, 100.0 * highestRate);
        char medians[40];
        std::snprintf(medians, sizeof medians, "%.1f-%.1f", lowestMedian, highestMedian);
        // The win rate is pooled over matches, not averaged over runs: 2 wins of 2 and 4 of 8 give
        // 6 of 10, so 60%, beside a range of 50-100%.
        std::snprintf(row, sizeof row, "%3zu-%-4zu  %7.0f%%  %15s  %17.1f  %17s  %10d\n", first + 1, last,
                      100.0 * blockWins / static_cast<double>(lengths.size()), rates, median(lengths),
                      medians, shortOnes);
        text += row;
    }
    return text;
}

} // namespace app
