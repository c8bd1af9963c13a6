// simulate --runs: several careers at once, each as it would play alone.
#include "app/CareerRunner.h"

#include "ChildProgram.h"
#include "platform/store/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using testing_support::ChildProgram;
using testing_support::linesOf;
using testing_support::TempDataFolder;

namespace {

constexpr std::uint64_t kSeed = 16;

// Two short matches on the ice rink with one bot, without spending.
std::vector<std::string> shortCareer(std::uint64_t seed, const std::filesystem::path& data) {
    return {"simulate", "--matches",          "2",       "--map", "Hockey",     "--bots",     "1",
            "--seed",   std::to_string(seed), "--spend", "none",  "--data-dir", data.string()};
}

// parse throws on a line that is not JSON, so stray text on standard output fails the calling
// test.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : linesOf(text)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// A line less what differs between two plays of the same career: the wall time and the run's number.
nlohmann::json comparable(nlohmann::json line) {
    // Erasing an absent key does nothing, so lines of a career played alone, which have no run
    // number, pass through as well.
    line.erase("wall_seconds");
    line.erase("run");
    return line;
}

TEST(CareerRunnerTest, EachRunPrintsTheLinesItPrintsAlone) {
    TempDataFolder together;
    ChildProgram runs{shortCareer(kSeed, together.path())};
    runs.args.insert(runs.args.end(), {"--runs", "2", "--jobs", "2"});
    const ChildProgram::Result result = runs.run();
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Two jobs may finish their matches in any order, so the lines are grouped by run; push_back
    // keeps the order within a run.
    std::map<int, std::vector<nlohmann::json>> byRun;
    for (const std::string& text : linesOf(result.out)) {
        // Tested on the raw text, because nlohmann::json sorts its keys and the parsed line no
        // longer shows which came first.
        EXPECT_EQ(text.rfind("{\"run\":", 0), 0u) << "the run leads the line: " << text;
        const nlohmann::json line = nlohmann::json::parse(text);
        ASSERT_TRUE(line.contains("run")) << text;
        byRun[line["run"].get<int>()].push_back(line);
    }
    ASSERT_EQ(byRun.size(), 2u);
    for (const auto& [run, lines] : byRun) {
        ASSERT_EQ(lines.size(), 2u) << "run " << run;
        EXPECT_EQ(lines[0]["match"], 1);
        EXPECT_EQ(lines[1]["match"], 2);
        EXPECT_TRUE(std::filesystem::exists(together.path() / ("run-" + std::to_string(run))))
            << "each run keeps its store in its own folder";
    }
    EXPECT_NE(comparable(byRun[1][0]), comparable(byRun[2][0])) << "the runs play different careers";
    EXPECT_NE(result.err.find("runs' win rates"), std::string::npos) << "the pooled summary: " << result.err;
    // The spaces and the newline pin the seed to the row of run 2 and to its end; the number alone
    // could match elsewhere.
    EXPECT_NE(result.err.find("  2  " + std::to_string(app::CareerRunner::runSeed(kSeed, 2)) + "\n"),
              std::string::npos)
        << "the seed that replays run 2: " << result.err;

    // Run 2 again as a single career: the derived seed goes in as --seed, without --runs, and the
    // folder is again called run-2. Apart from the erased keys its lines must equal those printed
    // beside run 1.
    TempDataFolder alone;
    const ChildProgram::Result second =
        ChildProgram{shortCareer(app::CareerRunner::runSeed(kSeed, 2), alone.path() / "run-2")}.run();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<nlohmann::json> aloneLines = jsonLines(second.out);
    ASSERT_EQ(aloneLines.size(), 2u);
    for (std::size_t i = 0; i < aloneLines.size(); ++i) {
        EXPECT_FALSE(aloneLines[i].contains("run"));
        EXPECT_EQ(comparable(byRun[2][i]), comparable(aloneLines[i])) << "match " << i + 1;
    }
}

TEST(CareerRunnerTest, SeedsDependOnTheSeedAndTheRun) {
    // Swapping seed and run must change the result, which a plain sum would not do: 1 + 2 equals 2
    // + 1.
    EXPECT_NE(app::CareerRunner::runSeed(1, 2), app::CareerRunner::runSeed(2, 1));
    EXPECT_NE(app::CareerRunner::runSeed(1, 1), app::CareerRunner::runSeed(1, 2));
    EXPECT_EQ(app::CareerRunner::runSeed(7, 3), app::CareerRunner::runSeed(7, 3));
}

TEST(CareerRunnerTest, TheSummaryPoolsTheRunsAndShowsTheirSpread) {
    // Two runs: one wins every match of its first block in 40 s, the other loses all in 80 s; the
    // second block has only the first run's 10 matches, of 20 s.
    std::vector<std::vector<app::MatchReport>> runs(2);
    for (int i = 0; i < 60; ++i) {
        app::MatchReport report;
        report.win = true;
        report.battleSeconds = i < 50 ? 40.0 : 20.0;
        runs[0].push_back(report);
    }
    for (int i = 0; i < 50; ++i) {
        app::MatchReport report;
        // win stays at its default here; the expected total of 60 wins needs that to be a loss.
        report.battleSeconds = 80.0;
        runs[1].push_back(report);
    }
    std::istringstream text(app::CareerRunner::summary(runs, 10.0));
    std::vector<std::string> rows;
    std::string first;
    std::getline(text, first);
    std::string totals;
    std::getline(text, totals);
    // The second line of the summary starts with runs, matches and wins: 2, 60 + 50 = 110, and 60.
    std::istringstream totalWords(totals);
    int runCount = 0;
    int matches = 0;
    int wins = 0;
    totalWords >> runCount >> matches >> wins;
    EXPECT_EQ(runCount, 2);
    EXPECT_EQ(matches, 110);
    EXPECT_EQ(wins, 60);
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string block, rate, spread, median, medians, under;
        // Block rows are told from other lines by six readable words and a hyphen in the first, as
        // in 1-50.
        if (words >> block >> rate >> spread >> median >> medians >> under &&
            block.find('-') != std::string::npos) {
            rows.push_back(block + " " + rate + " " + spread + " " + median + " " + medians + " " + under);
        }
    }
    // First block: 50 wins in 100 matches give 50%, the runs' own rates span 0 to 100%, and the
    // median between fifty 40s and fifty 80s is 60. The second block takes its figures from one
    // run, so both ends of each span agree. The last column counts the ten 20 s matches and none
    // of 40 s or 80 s.
    EXPECT_EQ(rows, (std::vector<std::string>{"1-50 50% 0-100% 60.0 40.0-80.0 0",
                                              "51-60 100% 100-100% 20.0 20.0-20.0 10"}));
}

TEST(CareerRunnerTest, ARunThatFailsFailsTheWholeAndIsNamed) {
    TempDataFolder data;
    // A file where run 1's folder should be: that run cannot keep its store, the other plays on.
    { std::ofstream(data.path() / "run-1") << "not a folder"; }
    ChildProgram runs{{"simulate", "--matches", "1", "--map", "Hockey", "--bots", "1", "--seed", "16",
                       "--spend", "none", "--runs", "2", "--data-dir", data.path().string()}};
    const ChildProgram::Result result = runs.run();
    // One failed run makes the exit code 1, yet the line of the other run is still printed.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("run 1"), std::string::npos) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 1u) << result.out;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["run"], 2);
}

} // namespace
