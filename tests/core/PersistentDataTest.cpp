/*
 * Checks writing, reading, finding and deleting files below the data folder. Tests that touch the
 * disk first set up a temporary data folder, and relative paths are then joined to it. A read
 * gives no value both for a missing file and for a failed read; only the log tells them apart,
 * since a missing file is silent. Writes and deletes report failure through their result and leave
 * a log line as well.
 */
#include "core/PersistentData.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using ka::PersistentData;
using testing_support::TempDataFolder;

namespace {

TEST(PersistentDataTest, PathsJoinTheDataFolder) {
    TempDataFolder folder;
    EXPECT_EQ(PersistentData::FullPath("saves/slot1.dat"), folder.path() / "saves" / "slot1.dat");
    // An absolute path replaces the data folder instead of being appended to it, as with the path
    // operator / of std::filesystem.
    EXPECT_EQ(PersistentData::FullPath("/elsewhere/file"), std::filesystem::path("/elsewhere/file"));
}

TEST(PersistentDataTest, WritesCreateTheirFolderAndReadBack) {
    TempDataFolder folder;
    // Zeros, a newline and values above 127 would be cut short or altered by code that treats the
    // data as text.
    const std::vector<std::uint8_t> bytes = {0, 1, 127, 128, 255, '\n', 0};
    ASSERT_TRUE(PersistentData::WriteBinary("saves/slot1/data.bin", bytes));
    ASSERT_TRUE(PersistentData::WriteString("saves/notes.txt", "mũ bảo hiểm\n"));

    EXPECT_EQ(PersistentData::ReadBinary("saves/slot1/data.bin"), bytes);
    EXPECT_EQ(PersistentData::ReadString("saves/notes.txt"), "mũ bảo hiểm\n");
    // A shorter text over a longer one shows that a write replaces the whole file; leftover bytes
    // would follow the x.
    ASSERT_TRUE(PersistentData::WriteString("saves/notes.txt", "x"));
    EXPECT_EQ(PersistentData::ReadString("saves/notes.txt"), "x");
}

// A line ends at LF, at CR, or at CR LF taken as one. A line end at the very end opens no further
// line, so "one\n" gives one line and "\n\n" gives two empty ones. An empty file gives an empty
// list, not the missing value that an absent file gives.
TEST(PersistentDataTest, ReadAllStringLineSplitsAtEveryLineEnd) {
    TempDataFolder folder;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"\n\n", {"", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PersistentData::WriteString("lines.txt", c.text));
        EXPECT_EQ(PersistentData::ReadAllStringLine("lines.txt"), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(PersistentDataTest, MissingFilesReadAsNoneWithoutAnError) {
    TempDataFolder folder;
    LogCapture log;
    EXPECT_EQ(PersistentData::ReadBinary("missing.bin"), std::nullopt);
    EXPECT_EQ(PersistentData::ReadString("missing.txt"), std::nullopt);
    EXPECT_EQ(PersistentData::ReadAllStringLine("missing.txt"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());

    // A folder in the file's place is a failed read, not a missing file, so this one adds the
    // single log line.
    std::filesystem::create_directory(folder.path() / "a-folder");
    EXPECT_EQ(PersistentData::ReadString("a-folder"), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Exists takes its path as given, unlike the reads and writes; FullPath makes the two agree.
TEST(PersistentDataTest, ExistsUsesThePathUnchanged) {
    TempDataFolder folder;
    // Exists looks up a relative name from the working directory. Building the name from the
    // temporary folder's name makes a stray file of that name there unlikely.
    const std::string name = "persistent-data-exists-" + folder.path().filename().string() + ".txt";
    ASSERT_TRUE(PersistentData::WriteString(name, "here"));
    EXPECT_FALSE(PersistentData::Exists(name));
    EXPECT_TRUE(PersistentData::Exists(PersistentData::FullPath(name)));
    // A folder does not count, even though the path is there.
    EXPECT_FALSE(PersistentData::Exists(folder.path()));
}

TEST(PersistentDataTest, AFailedWriteIsLoggedAsInformationAndPassedOn) {
    TempDataFolder folder;
    // Sets up two failures: a plain file where a parent folder is needed, and a folder where the
    // file itself should go. Neither relies on permissions, which a privileged user would bypass.
    std::ofstream(folder.path() / "plain-file") << "x";
    std::filesystem::create_directory(folder.path() / "a-folder");
    const std::filesystem::path paths[] = {"plain-file/inside.txt", "a-folder"};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        // A new capture for each path keeps the count at one line per failed write.
        LogCapture log;
        const engine::FileResult result = PersistentData::WriteString(path, "data");
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.error);
        EXPECT_FALSE(result.description.empty());
        // The description names the full path in the data folder, although the caller passed a
        // relative one.
        EXPECT_NE(result.description.find(folder.path().string()), std::string::npos) << result.description;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(LogLevel::Info, "Exception: " + result.description));
    }
    EXPECT_FALSE(PersistentData::WriteBinary("plain-file/inside.bin", std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a-folder"));
}

TEST(PersistentDataTest, DeleteRemovesOnlyFiles) {
    TempDataFolder folder;
    ASSERT_TRUE(PersistentData::WriteString("gone.txt", "bye"));
    EXPECT_TRUE(PersistentData::Delete("gone.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone.txt"));
    // Deleting a file that is not there succeeds, since the wanted state already holds.
    EXPECT_TRUE(PersistentData::Delete("never-there.txt"));

    std::filesystem::create_directory(folder.path() / "a-folder");
    // Opened after the successful deletes, so the one line counted below belongs to the refused
    // folder.
    LogCapture log;
    EXPECT_FALSE(PersistentData::Delete("a-folder"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a-folder"));
    EXPECT_EQ(log.lines().size(), 1u);
}

// Works on the text alone and splits at backslashes only, so a path with forward slashes gives an
// empty string just as a bare file name does. The backslash itself is dropped.
TEST(PersistentDataTest, GetPathFromFileKeepsTheTextBeforeTheLastBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"Saves\\Slot1\\data.bin", "Saves\\Slot1"},
        {"Saves\\", "Saves"},
        {"\\data.bin", ""},
        {"data.bin", ""},
        {"saves/slot1/data.bin", ""},
        {"", ""},
    };
    for (const auto& [path, folder] : cases) {
        EXPECT_EQ(PersistentData::GetPathFromFile(path), folder) << path;
    }
}

} // namespace
