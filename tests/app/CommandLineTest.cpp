#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::Command;
using app::parseCommandLine;

TEST(CommandLineTest, ReadsOptions) {
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::optional<std::string> dataDir;
    };
    const Case cases[] = {
        {{}, Command::Play, std::nullopt},
        {{"--help"}, Command::Help, std::nullopt},
        {{"--version"}, Command::Version, std::nullopt},
        {{"--data-dir", "/tmp/k"}, Command::Play, "/tmp/k"},
        {{"--data-dir=/tmp/k2"}, Command::Play, "/tmp/k2"},
    };
    for (const Case& c : cases) {
        auto parsed = parseCommandLine(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->command, c.command);
        EXPECT_EQ(parsed.options->dataDir, c.dataDir);
    }
}

TEST(CommandLineTest, RejectsBadArgumentsWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--data-dir"}, {"--data-dir="}, {"play"}};
    for (const auto& args : cases) {
        auto parsed = parseCommandLine(args);
        EXPECT_FALSE(parsed.options);
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

} // namespace
