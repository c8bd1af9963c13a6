/*
 * Runs FileManager's whole-file write and read against a real directory, covering the round trip
 * as well as the failures. Each test builds its own TempDataFolder first, and file names are
 * expected to resolve under that folder unless the test points engine::DataFolder elsewhere.
 * Failures come from real obstacles in the file system, such as a directory standing where a file
 * is wanted. A LogCapture made just before the failing call collects its output, and
 * expectFailureLogged then checks that exactly one error line names the full path.
 */
#include "core/FileManager.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using engine::LogCapture;
using engine::LogLevel;
using ka::FileManager;
using testing_support::TempDataFolder;

namespace {

// The one error line, checked against the fixed message with its two parts filled in.
void expectFailureLogged(const LogCapture& log, const std::string& prefix,
                         const std::filesystem::path& file) {
    // Stops the helper before lines()[0] could index an empty list. A fatal assertion returns from
    // this function only, so the calling test carries on.
    ASSERT_EQ(log.lines().size(), 1u);
    const engine::LogLine& line = log.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    const std::string head = prefix + file.string() + " with exception ";
    ASSERT_TRUE(line.message.starts_with(head)) << line.message;
    EXPECT_GT(line.message.size(), head.size()) << "the failure's description is missing";
}

TEST(FileManagerTest, WritesReplaceTheFileAndReadBack) {
    TempDataFolder folder;
    // Over 5000 bytes here against five in the next write: if the old content were not cut off,
    // its tail would follow "short" on reading.
    const std::string long_text = "AvailableStats\nDraw Calls\nTriangles ▲\n" + std::string(5000, 'x');
    ASSERT_TRUE(FileManager::WriteToFile("AvailableStats.txt", long_text));
    ASSERT_TRUE(FileManager::WriteToFile("AvailableStats.txt", "short"));

    std::string result = "stale";
    ASSERT_TRUE(FileManager::LoadFromFile("AvailableStats.txt", result));
    EXPECT_EQ(result, "short");
    ASSERT_TRUE(FileManager::WriteToFile("Empty.txt", ""));
    ASSERT_TRUE(FileManager::LoadFromFile("Empty.txt", result));
    EXPECT_EQ(result, "");
    // Only the two files: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(FileManagerTest, CreatesAMissingDataFolder) {
    TempDataFolder folder;
    // Neither "fresh" nor "install" exists yet, so the write has to create two levels of folders.
    engine::DataFolder::setPath(folder.path() / "fresh" / "install");
    EXPECT_TRUE(FileManager::WriteToFile("a.txt", "1"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "fresh" / "install" / "a.txt"));
}

TEST(FileManagerTest, AWriteThatCannotHappenIsLoggedAndReturnsFalse) {
    TempDataFolder folder;
    std::ofstream(folder.path() / "plain-file") << "x";
    std::filesystem::create_directory(folder.path() / "a-folder");
    struct Case {
        const char* name;
        std::filesystem::path dataFolder;
        const char* fileName;
    };
    const Case cases[] = {
        {"data folder under a plain file", folder.path() / "plain-file" / "data", "AvailableStats.txt"},
        {"subfolder that does not exist", folder.path(), "missing/AvailableStats.txt"},
        {"name of a folder", folder.path(), "a-folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DataFolder::setPath(c.dataFolder);
        // Made anew for each case, because the helper expects exactly one line.
        LogCapture log;
        EXPECT_FALSE(FileManager::WriteToFile(c.fileName, "contents"));
        expectFailureLogged(log, "Failed to write to ", c.dataFolder / c.fileName);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a-folder"));
}

TEST(FileManagerTest, AFailedReadEmptiesTheResult) {
    TempDataFolder folder;
    std::filesystem::create_directory(folder.path() / "a-folder");
    for (const char* name : {"missing.txt", "a-folder"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        // Starts non-empty so that a failed load which left the string alone would be noticed.
        std::string result = "stale";
        EXPECT_FALSE(FileManager::LoadFromFile(name, result));
        EXPECT_EQ(result, "");
        expectFailureLogged(log, "Failed to read from ", folder.path() / name);
    }
}

} // namespace
