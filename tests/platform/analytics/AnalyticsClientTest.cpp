/*
 * Checks the analytics log as a file with one JSON object per line: its exact text, the folder it
 * goes to, writes from several threads, invalid text, and places that cannot be written. The
 * client is a single shared instance, so each test first makes an AnalyticsTestLog with a folder
 * of its own and reads the lines back through it or from the file. A change of data folder takes
 * effect at the next event.
 */
#include "platform/analytics/AnalyticsClient.h"

#include "analytics/AnalyticsTestLog.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

AnalyticsClient& client() {
    return AnalyticsClient::instance();
}

TEST(AnalyticsClientTest, WritesOneOrderedJsonObjectPerEvent) {
    katest::AnalyticsTestLog log;
    Engine engine;
    // Three frames of 0.5 s bring the clock to the 1.5 expected as t in both lines.
    engine.runFrames(3, 0.5f);
    client().logEvent("game_result_", {{"map", std::string("Space")}, {"kill", std::int64_t{3}}});
    // An event without parameters still writes the params key, as an empty list.
    client().logEvent("app", {});

    const auto lines = log.rawLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":1.5,"event":"game_result_","params":[["map","Space"],["kill",3]]})");
    EXPECT_EQ(lines[1], R"({"t":1.5,"event":"app","params":[]})");
}

TEST(AnalyticsClientTest, FollowsTheDataFolderAndCreatesIt) {
    katest::AnalyticsTestLog log;
    const std::filesystem::path nested = log.folder() / "a" / "b";
    client().logEvent("first", {});
    DataFolder::setPath(nested);
    client().logEvent("second", {});
    // The log helper still reads the first folder, which must not have received the second event;
    // that one is read from the new folder by hand.
    EXPECT_EQ(log.eventNames(), (std::vector<std::string>{"first"}));
    std::ifstream moved(nested / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(moved, line));
    EXPECT_NE(line.find("\"second\""), std::string::npos);
}

TEST(AnalyticsClientTest, AppendsFromManyThreadsKeepWholeLines) {
    katest::AnalyticsTestLog log;
    constexpr int kThreads = 4;
    constexpr int kEvents = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kEvents; ++i) {
                client().logEvent("hit_count",
                                  {{"thread", std::int64_t{t}}, {"text", std::string(200, 'x')}});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 4 × 50 = 200 lines. Two writes mixed together would leave a line that is not valid JSON.
    EXPECT_EQ(log.events().size(), static_cast<std::size_t>(kThreads * kEvents)) << "every line parses";
}

TEST(AnalyticsClientTest, InvalidTextIsReplacedNotLost) {
    katest::AnalyticsTestLog log;
    // The byte 0xff never occurs in valid UTF-8. The event must still give one line that parses.
    client().logEvent("skin_equiped", {{std::string("bad\xff"), std::int64_t{1}}});
    ASSERT_EQ(log.events().size(), 1u);
}

TEST(AnalyticsClientTest, UnwritableFolderIsLoggedOnceNotPerEvent) {
    katest::AnalyticsTestLog log;
    std::ofstream(log.folder() / "file") << "not a folder";
    LogCapture capture;
    // The path leads through a regular file, so the folder cannot be created, whatever rights the
    // user has.
    DataFolder::setPath(log.folder() / "file" / "inside");
    client().logEvent("a", {});
    client().logEvent("b", {});
    int errors = 0;
    for (const LogLine& line : capture.lines()) {
        errors += line.level == LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
}

TEST(AnalyticsClientTest, DependencyCheckNamesWhyTheLogCannotBeWritten) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*prepare)(const std::filesystem::path& folder);
        const char* subfolder;
        DependencyStatus status;
    };
    const Case cases[] = {
        {"a writable folder", [](const std::filesystem::path&) {}, "", DependencyStatus::Available},
        {"a folder still to be made", [](const std::filesystem::path&) {}, "new/deeper",
         DependencyStatus::Available},
        {"a file where the folder should be",
         [](const std::filesystem::path& folder) { std::ofstream(folder / "file") << "x"; }, "file",
         DependencyStatus::UnavailableInvalid},
        {"a folder where the log file should be",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / "analytics.jsonl");
         },
         "", DependencyStatus::UnavailableInvalid},
        {"a read-only folder",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / "locked");
             std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_exec);
         },
         "locked", DependencyStatus::UnavailablePermission},
    };
    for (const Case& c : cases) {
        if (c.status == DependencyStatus::UnavailablePermission && geteuid() == 0) {
            continue; // permissions do not bind the superuser
        }
        // A new folder for each case, so that a file or locked folder from one does not affect the
        // next. The obstacle is put in place before the client is pointed at the path; an empty
        // subfolder means the folder itself.
        katest::AnalyticsTestLog log;
        c.prepare(log.folder());
        DataFolder::setPath(log.folder() / c.subfolder);
        // The check gives back a future, and get() waits for its status.
        EXPECT_EQ(client().checkAndFixDependenciesAsync().get(), c.status) << c.what;
    }
    EXPECT_NE(client().defaultApp(), nullptr);
    EXPECT_EQ(dependencyStatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
}

} // namespace
