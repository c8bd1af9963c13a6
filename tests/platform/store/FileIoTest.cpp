/*
 * Checks that a failed write keeps the old content and that reads say why they failed. Writes go
 * through a neighbouring file with ".tmp" added to the name, so the target is not touched until
 * the new content is complete.
 */
#include "platform/store/FileIo.h"

#include "platform/store/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using engine::FileIo;
using testing_support::TempDataFolder;

namespace {

TEST(FileIoTest, AFailedWriteLeavesThePreviousContentWhole) {
    TempDataFolder folder;
    const std::filesystem::path file = folder.path() / "save.txt";
    ASSERT_TRUE(FileIo::write(file, "level 12"));
    // Block the temporary file's name so that the next write cannot even start.
    std::filesystem::create_directory(folder.path() / "save.txt.tmp");

    const engine::FileResult result = FileIo::write(file, "level 1");
    EXPECT_FALSE(result);
    EXPECT_NE(result.description.find("save.txt.tmp"), std::string::npos) << result.description;
    std::string contents;
    ASSERT_TRUE(FileIo::read(file, contents));
    EXPECT_EQ(contents, "level 12");
}

TEST(FileIoTest, ReadsReportWhyTheyFailed) {
    TempDataFolder folder;
    std::string contents = "stale";
    const engine::FileResult missing = FileIo::read(folder.path() / "missing", contents);
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    // A failed read empties the string, so old content cannot pass for the file's.
    EXPECT_EQ(contents, "");

    const engine::FileResult directory = FileIo::read(folder.path(), contents);
    EXPECT_FALSE(directory);
    // A path that exists but cannot be read must give another error than a missing one, so that
    // callers can tell the two apart.
    EXPECT_NE(directory.error, std::errc::no_such_file_or_directory);
}

} // namespace
