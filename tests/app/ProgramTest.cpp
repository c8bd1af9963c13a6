// The program as a player or a script meets it: exit codes and messages for bad input, output that
// cannot be written, no data folder and a data folder that cannot be written.
#include "ChildProgram.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempDataFolder.h"
#include "platform/store/WriteProtection.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using testing_support::ChildProgram;
using testing_support::linesOf;
using testing_support::TempDataFolder;

namespace {

// One short match: one bot on the ice rink, a seed whose first match is over in seven seconds.
std::vector<std::string> shortRun(const std::filesystem::path& data) {
    // The order matters: the read-only test overwrites element 2, the match count, by its index.
    return {"simulate", "--matches", "1",  "--map",      "Hockey",     "--bots",
            "1",        "--seed",    "16", "--data-dir", data.string()};
}

// Two runs of that match at once.
std::vector<std::string> runs(const std::filesystem::path& data) {
    std::vector<std::string> args = shortRun(data);
    args.insert(args.end(), {"--runs", "2", "--jobs", "2"});
    return args;
}

std::string readBytes(const std::filesystem::path& file) {
    // Binary mode keeps newlines untranslated, so two reads can be compared byte for byte.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramTest, ABadCommandLineExitsWith2AndOneLine) {
    TempDataFolder data;
    // Some numbers lie just outside their range: 18446744073709551616 is 2^64, one more than an
    // unsigned 64-bit seed can hold. The last case ends in an option whose value is missing, which
    // the loop below has to treat apart.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"simulate", "--seed", "18446744073709551616"},
        {"simulate", "--seed", "-3"},
        {"simulate", "--matches", "0"},
        {"simulate", "--bots", "99"},
        {"simulate", "--stop-at", "x"},
        {"simulate", "--runs", "0"},
        {"simulate", "--jobs", "2"},
        {"--size", "0x0"},
        {"--screenshot", "shot.gif"},
        {"--screenshot", "/no/such/folder/shot.png"},
        {"--data-dir"},
    };
    for (const auto& args : cases) {
        ChildProgram program{args};
        program.args.insert(program.args.end(), {"--data-dir", data.path().string()});
        // The case that ends in a bare --data-dir must stay without a value. With the folder
        // appended, the words after it could be taken for that value, so its arguments are put
        // back as listed.
        if (args.back() == "--data-dir") {
            program.args = args;
        }
        const ChildProgram::Result result = program.run();
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_EQ(result.out, "") << args.back();
        const std::vector<std::string> lines = linesOf(result.err);
        // Fatal, because lines[0] is read next and does not exist when nothing was printed.
        ASSERT_EQ(lines.size(), 1u) << result.err;
        // Searching backwards from position 0 can match only at the start, so the result is 0 for
        // a line that begins with the prefix and npos for any other.
        EXPECT_EQ(lines[0].rfind("knockabout: ", 0), 0u) << lines[0];
    }
}

TEST(ProgramTest, OutputThatCannotBeWrittenIsAnError) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool closed;
        const char* message;
    };
    TempDataFolder data;
    const Case cases[] = {
        {"simulate into a full device", shortRun(data.path()), false, "could not write the line of match 1"},
        {"simulate with the output closed", shortRun(data.path()), true, "the standard output is closed"},
        {"several runs into a full device", runs(data.path()), false, "could not write a line of run"},
        {"help into a full device", {"--help"}, false, "could not write to the standard output"},
        {"the version with the output closed", {"--version"}, true, "the standard output is closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildProgram program{c.args};
        program.closeStdout = c.closed;
        // A closed output cannot also be sent to a file, so only the open cases get /dev/full, the
        // Linux device on which every write fails for lack of space.
        if (!c.closed) {
            program.stdoutFile = "/dev/full";
        }
        const ChildProgram::Result result = program.run();
        // A run that fails over its output gives 1, which keeps it apart from the 2 of a bad
        // command line.
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "1"))
        << "nothing lands in a file named after a descriptor";
}

TEST(ProgramTest, NoDataFolderToNameIsAnError) {
    // The empty list starts the program with no arguments at all, so the refusal is checked both
    // with and without the simulate command.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"simulate"}, {}}) {
        ChildProgram program{args};
        program.withoutAnyFolder = true;
        const ChildProgram::Result result = program.run();
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find("knockabout: no data folder"), std::string::npos) << result.err;
    }
    // Naming a folder by a relative path does not help here: the exit code is still 2, but the
    // message differs and quotes the path as it was given.
    ChildProgram relative{{"simulate", "--data-dir", "saves"}};
    relative.withoutAnyFolder = true;
    const ChildProgram::Result result = relative.run();
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("cannot use data folder 'saves'"), std::string::npos) << result.err;
}

// Level 2 and 174 gold in a folder that cannot be written: the run plays from them, carries its own
// progress in memory, says once that it cannot save, and fails.
TEST(ProgramTest, AReadOnlyDataFolderShowsTheStoredProgressAndFailsTheRun) {
    TempDataFolder data;
    ASSERT_TRUE(engine::SettingsStore::instance().setValues(
        std::vector<engine::SettingsValue>{{"Level", 2}, {"Gold", 174}, {"CurrentExp", 10}, {"PreExp", 10}}));
    // Closed before the bytes are read and the folder is locked, so that this process does not
    // hold the store open while the child uses it.
    engine::SettingsStore::close();
    const std::string before = readBytes(data.storeFile());
    testing_support::WriteProtection::makeReadOnly(data.path());

    ChildProgram program{shortRun(data.path())};
    // Two matches are needed to see whether the second one starts from what the first one earned.
    program.args[2] = "2";
    program.withoutWriteOverride = true;
    const ChildProgram::Result result = program.run();
    // Undone before the checks, because a failing ASSERT returns from the test at once and would
    // leave the folder read-only.
    testing_support::WriteProtection::makeWritable(data.path());

    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["level_before"], 2);
    EXPECT_EQ(first["gold_total"], 174 + first["gold_gain"].get<int>());
    EXPECT_EQ(second["level_before"], first["level_after"]) << "the run's progress is kept in memory";
    // The upgrades bought between the matches are paid from the gold kept in memory.
    EXPECT_EQ(second["gold_total"], first["gold_total"].get<int>() - first["gold_spent"].get<int>() +
                                        second["gold_gain"].get<int>());
    std::size_t said = 0;
    // Each search starts one character after the last hit, so repeats are counted too; the notice
    // must come once for the run, not once for each match.
    for (std::size_t at = result.err.find("Progress cannot be saved"); at != std::string::npos;
         at = result.err.find("Progress cannot be saved", at + 1)) {
        ++said;
    }
    EXPECT_EQ(said, 1u) << result.err;
    EXPECT_NE(result.err.find("knockabout simulate: the results cannot be saved"), std::string::npos);
    EXPECT_EQ(readBytes(data.storeFile()), before);
}

} // namespace
