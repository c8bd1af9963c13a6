// Crash safety of the rewards: `knockabout simulate` is killed with SIGKILL at fixed moments around
// the results of its matches, and each time the store must be intact and hold exactly the progress
// of the last line it printed or of the line after it, never a mix of the two.
#include "ChildProgram.h"
#include "match/GameManager.h"
#include "platform/store/TempDataFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using testing_support::ChildProgram;
using testing_support::linesOf;
using testing_support::TempDataFolder;

namespace {

// The stored progress the test compares.
struct Progress {
    int level = 1;
    int gold = 0;
    int exp = 0;
    int preExp = 0;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "level " << p.level << ", gold " << p.gold << ", exp " << p.exp << ", pre-exp " << p.preExp;
}

// Two short matches on the ice rink with one bot: the first is over in seven seconds and levels up.
// Without spending, so that the store changes only with the results (each upgrade bought after a
// match is a transaction of its own).
std::vector<std::string> shortRun(const std::filesystem::path& data) {
    return {"simulate", "--matches", "2",       "--map", "Hockey",     "--bots",     "1",
            "--seed",   "16",        "--spend", "none",  "--data-dir", data.string()};
}

// What the store holds after a kill; the integrity check must pass first.
Progress storedProgress(const std::filesystem::path& file) {
    Progress progress;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto scalar = [db](const std::string& sql) -> std::optional<std::string> {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> value;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    const auto stored = [&](const char* key, int fallback) {
        const std::optional<std::string> value =
            scalar(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
        return value ? std::stoi(*value) : fallback;
    };
    progress = {stored("Level", 1), stored("Gold", 0), stored("CurrentExp", 0), stored("PreExp", 0)};
    sqlite3_close(db);
    return progress;
}

// The progress after each printed line, from the lines alone: the rewards through the level curve.
std::vector<Progress> progressAfterEachLine(const std::vector<nlohmann::json>& lines) {
    std::vector<Progress> states{Progress{}};
    for (const nlohmann::json& line : lines) {
        Progress next = states.back();
        next.exp += line["exp_gain"].get<int>();
        while (static_cast<float>(next.exp) - ka::GameManager::CalcExp(next.level + 1) >= 0.0f) {
            next.exp -= static_cast<int>(std::trunc(ka::GameManager::CalcExp(next.level + 1)));
            ++next.level;
        }
        EXPECT_EQ(next.level, line["level_after"].get<int>());
        next.gold = line["gold_total"].get<int>();
        next.preExp = next.exp;
        states.push_back(next);
    }
    return states;
}

struct Moment {
    int match;
    double fromResult; // game seconds from the frame the result came in; negative: before it
};

TEST(SimulateKillTest, AKillAtAnyMomentLeavesTheLastLineOrTheNext) {
    TempDataFolder reference;
    const ChildProgram::Result whole = ChildProgram{shortRun(reference.path())}.run();
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    std::vector<nlohmann::json> lines;
    for (const std::string& line : linesOf(whole.out)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<Progress> states = progressAfterEachLine(lines);
    EXPECT_EQ(storedProgress(reference.storeFile()), states[2]);

    // Offsets fall between frames (0.02 s apart), so each names one frame whatever the rounding; the
    // run stops before the first frame that starts at or after its moment.
    const Moment moments[] = {
        {1, -0.05}, {1, -0.03}, {1, 0.01},  {1, 0.03}, {1, 0.05}, {1, 0.11}, {1, 0.31},
        {1, 0.51},  {1, 0.99},  {1, 1.01},  {1, 1.11}, {1, 1.51}, {1, 2.01}, {1, 2.99},
        {1, 3.51},  {1, 3.99},  {2, -0.03}, {2, 0.01}, {2, 1.01}, {2, 3.99},
    };
    // Two children at a time: each waits at its moment until it is killed.
    constexpr std::size_t kTogether = 2;
    for (std::size_t first = 0; first < std::size(moments); first += kTogether) {
        struct Child {
            Moment moment;
            std::unique_ptr<TempDataFolder> data;
            pid_t pid = -1;
            int outPipe = -1;
            int errPipe = -1;
        };
        std::vector<Child> children;
        for (std::size_t i = first; i < std::min(first + kTogether, std::size(moments)); ++i) {
            Child child{moments[i], std::make_unique<TempDataFolder>()};
            const double battle = lines[static_cast<std::size_t>(child.moment.match - 1)]["battle_seconds"];
            ChildProgram program{shortRun(child.data->path())};
            program.args.insert(program.args.end(),
                                {"--stop-at", std::to_string(child.moment.match) + ":" +
                                                  std::to_string(battle + child.moment.fromResult)});
            program.stdoutFile = child.data->path() / "lines.jsonl";
            child.pid = program.start(child.outPipe, child.errPipe);
            children.push_back(std::move(child));
        }
        for (Child& child : children) {
            SCOPED_TRACE("match " + std::to_string(child.moment.match) + ", " +
                         std::to_string(child.moment.fromResult) + " s from its result");
            int status = 0;
            ASSERT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the run ended before its moment";
            kill(child.pid, SIGKILL);
            ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            std::string out;
            std::string err;
            ChildProgram::drain(child.outPipe, child.errPipe, out, err);

            std::ifstream printedFile(child.data->path() / "lines.jsonl");
            std::size_t printed = 0;
            for (std::string line; std::getline(printedFile, line);) {
                nlohmann::json printedLine = nlohmann::json::parse(line);
                nlohmann::json referenceLine = lines[printed];
                printedLine.erase("wall_seconds");
                referenceLine.erase("wall_seconds");
                EXPECT_EQ(printedLine, referenceLine);
                ++printed;
            }
            ASSERT_EQ(printed, static_cast<std::size_t>(child.moment.match - 1));
            const Progress stored = storedProgress(child.data->storeFile());
            EXPECT_TRUE(stored == states[printed] || stored == states[printed + 1])
                << stored << "; the last line gave " << states[printed] << ", the next one "
                << states[printed + 1];
            // The whole result is stored in the frame it comes in, so the schedule says which.
            EXPECT_EQ(stored, states[printed + (child.moment.fromResult > 0.0 ? 1 : 0)]) << err;
        }
    }
}

} // namespace
