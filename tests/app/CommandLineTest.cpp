/*
 * Feeds argument lists to parseCommandLine and checks both outcomes: options filled in, or no
 * options and a one-line error. The accepting tests go from the windowed game through screenshots
 * to simulate, with some defaults checked where an option is left out. The rejecting ones cover
 * values out of range, options that do not go together and control characters that must not reach
 * the message.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::Command;
using app::parseCommandLine;
using app::PixelSize;

TEST(CommandLineTest, ReadsOptions) {
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::optional<std::string> dataDir;
    };
    // An empty list means playing, and a value may follow its option as the next argument or after
    // an equals sign.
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

TEST(CommandLineTest, ReadsScreenshotMapAndSize) {
    auto parsed =
        parseCommandLine({"--screenshot", "shot.PNG", "--after", "2.5", "--map", "hockey", "--size=640x360"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->screenshot, "shot.PNG");
    EXPECT_EQ(parsed.options->after, 2.5f);
    EXPECT_EQ(parsed.options->map, ka::Scene::Hockey) << "map names in any case";
    EXPECT_EQ(parsed.options->size, (PixelSize{640, 360}));

    parsed = parseCommandLine({"--map=Volcano", "--size", "1920X1080"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->map, ka::Scene::Volcano);
    EXPECT_EQ(parsed.options->size, (PixelSize{1920, 1080}));
    EXPECT_FALSE(parsed.options->screenshot) << "a map and a size also go with the windowed game";
}

TEST(CommandLineTest, ReadsTheScreenAndTheSafeArea) {
    auto parsed = parseCommandLine({"--screenshot", "a.png", "--screen", "Settings", "--size", "1080x2340",
                                    "--safe-area", "0,80,1080,2200"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->screen, app::ShotScreen::Settings);
    // Fits because --size is taken into account: 80 + 2200 = 2280, within 2340. The same rectangle
    // without --size is refused below.
    EXPECT_EQ(parsed.options->safeArea, (app::PixelRect{0, 80, 1080, 2200}));

    parsed = parseCommandLine({"--screenshot", "a.png", "--screen=pause", "--after", "1.5"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->screen, app::ShotScreen::Pause);
    EXPECT_EQ(parsed.options->after, 1.5f) << "the battle time before the pause";

    parsed = parseCommandLine({"--safe-area", "40,0,1200,720"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // Match is what an omitted --screen means; the error below does not list it among the names.
    EXPECT_EQ(parsed.options->screen, app::ShotScreen::Match);
    // 40 + 1200 = 1240 stays within 1280, and 720 just fills the height.
    EXPECT_EQ(parsed.options->safeArea, (app::PixelRect{40, 0, 1200, 720})) << "inside the default 1280x720";

    parsed = parseCommandLine({"--screenshot", "a.png", "--screen", "shop"});
    ASSERT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error,
              "--screen needs one of home, settings, leaderboard, skins, weapons, upgrades, records, pause");
}

TEST(CommandLineTest, ReadsSimulateOptions) {
    auto parsed =
        parseCommandLine({"simulate", "--matches", "20", "--seed=7", "--map", "Space", "--data-dir", "/d"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->command, Command::Simulate);
    EXPECT_EQ(parsed.options->matches, 20);
    EXPECT_EQ(parsed.options->seed, 7u);
    EXPECT_EQ(parsed.options->map, ka::Scene::Space);
    EXPECT_EQ(parsed.options->dataDir, "/d");
    // Left out, bots and stopAt stay unset instead of getting a number, while spend falls back to
    // Upgrades.
    EXPECT_FALSE(parsed.options->bots);
    EXPECT_FALSE(parsed.options->stopAt);
    EXPECT_EQ(parsed.options->spend, app::SpendPlan::Upgrades);

    // The seed is 2^64 - 1, which a signed 64-bit or double conversion would not keep. The
    // --stop-at value splits at the colon into 2 and 7.5.
    parsed =
        parseCommandLine({"simulate", "--seed", "18446744073709551615", "--bots=1", "--stop-at", "2:7.5"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->seed, 18446744073709551615u) << "the top of the range is a seed";
    EXPECT_EQ(parsed.options->bots, 1);
    EXPECT_EQ(parsed.options->stopAt, (app::RunMoment{2, 7.5}));

    parsed = parseCommandLine({"simulate", "--spend", "none"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->spend, app::SpendPlan::None);
    // An unset runs is kept apart from a given number, while jobs starts at 1 even though --jobs
    // without --runs is refused below.
    EXPECT_FALSE(parsed.options->runs);
    EXPECT_EQ(parsed.options->jobs, 1);

    parsed = parseCommandLine({"simulate", "--runs", "16", "--jobs=4"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->runs, 16);
    EXPECT_EQ(parsed.options->jobs, 4);
}

TEST(CommandLineTest, RejectsBadArgumentsWithOneLine) {
    // Several cases sit just past a limit: 2147483648 is one more than a 32-bit int holds,
    // 18446744073709551616 one more than 64 unsigned bits hold. nan can read as a number but is
    // neither below nor above a bound, so a check for too small or too large would let it through.
    // The safe area 0,80,1080,2200 leaves the default 1280x720, and with 1080x2340 a height of
    // 2300 ends at 2380. Two values of 2147483647 would overflow an int if added. Others are
    // misplaced, such as --after without --screenshot.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--data-dir"},
        {"--data-dir="},
        {"play"},
        {"--screenshot"},
        {"--screenshot", "shot.jpg"},
        {"--screenshot", ".png"},
        {"--screenshot", "a.png", "--after", "-1"},
        {"--screenshot", "a.png", "--after", "soon"},
        {"--screenshot", "a.png", "--after", "nan"},
        {"--screenshot", "a.png", "--after", "1e9"},
        {"--screenshot", "a.png", "--after"},
        {"--after", "3"},
        {"--map", "Main"},
        {"--map", "Moon"},
        {"--map="},
        {"--size", "640"},
        {"--size", "640x"},
        {"--size", "0x480"},
        {"--size", "99999x480"},
        {"--size", "640x480x3"},
        {"--size", "-640x480"},
        {"--version=2"},
        {"--matches", "3"},
        {"simulate", "--matches", "0"},
        {"simulate", "--matches", "x"},
        {"simulate", "--matches"},
        {"simulate", "--seed", "-1"},
        {"simulate", "--seed", "18446744073709551616"},
        {"simulate", "--seed", "99999999999999999999999999"},
        {"simulate", "--seed", "1x"},
        {"simulate", "--seed", " 1"},
        {"simulate", "--seed="},
        {"simulate", "--matches", "2147483648"},
        {"simulate", "--bots", "0"},
        {"simulate", "--bots", "17"},
        {"simulate", "--bots"},
        {"--bots", "1"},
        {"simulate", "--spend", "skins"},
        {"simulate", "--spend"},
        {"--spend", "none"},
        {"simulate", "--stop-at", "1"},
        {"simulate", "--stop-at", "0:1"},
        {"simulate", "--stop-at", "1:-1"},
        {"simulate", "--stop-at", "1:nan"},
        {"simulate", "--stop-at", "1:605"},
        {"simulate", "--stop-at", ":3"},
        {"simulate", "--runs", "0"},
        {"simulate", "--runs", "1001"},
        {"simulate", "--runs", "two"},
        {"simulate", "--runs"},
        {"--runs", "2"},
        {"simulate", "--runs", "2", "--jobs", "0"},
        {"simulate", "--runs", "2", "--jobs", "257"},
        {"simulate", "--runs", "2", "--jobs="},
        {"simulate", "--jobs", "2"},
        {"simulate", "--runs", "2", "--stop-at", "1:3"},
        {"simulate", "--screenshot", "a.png"},
        {"simulate", "extra"},
        {"--line\nbreak"},
        {"\x1b[2J"},
        {"--screen", "home"},
        {"--screenshot", "a.png", "--screen"},
        {"--screenshot", "a.png", "--screen", "home", "--after", "2"},
        {"simulate", "--screen", "home"},
        {"--safe-area", "0,0,1280"},
        {"--safe-area", "0,0,1280,720,5"},
        {"--safe-area", "0,0,0,720"},
        {"--safe-area", "-1,0,100,100"},
        {"--safe-area", "0,80,1080,2200"},
        {"--size", "1080x2340", "--safe-area", "0,80,1080,2300"},
        {"--safe-area", "2147483647,0,2147483647,10"},
        {"--safe-area", "a,b,c,d"},
    };
    for (const auto& args : cases) {
        auto parsed = parseCommandLine(args);
        // back() needs an argument to name, so an empty list must not join the cases.
        EXPECT_FALSE(parsed.options) << args.back();
        EXPECT_FALSE(parsed.error.empty());
        // Two cases hold a newline and an escape character; the message must not carry either one
        // raw, or it would break into two lines or steer the terminal.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
        EXPECT_EQ(parsed.error.find('\x1b'), std::string::npos) << "control characters are shown escaped";
    }
}

TEST(CommandLineTest, AnOptionOfTheOtherWayOfRunningIsNamedAsMisplaced) {
    // Known options used in the wrong mode are named as misplaced, --runs=2 without its value,
    // while an option that is not known at all stays unknown. The search is for a part of the
    // message, so its other words may vary.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--data-dir", "/tmp/k", "simulate"}, "simulate comes first"},
        {{"--matches", "3"}, "'--matches' goes with simulate"},
        {{"--runs=2"}, "'--runs' goes with simulate"},
        {{"simulate", "--screenshot", "a.png"}, "'--screenshot' does not go with simulate"},
        {{"simulate", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_NE(parseCommandLine(args).error.find(message), std::string::npos) << message;
    }
}

TEST(CommandLineTest, DevShowsTheDeveloperOverlayInBuildsWithDeveloperTools) {
    const auto parsed = parseCommandLine({"--screenshot", "shot.png", "--dev"});
    // An ordinary if and not #if: both branches are compiled in each build, so the macro has to be
    // defined as a value even when the tools are off.
    if (KNOCKABOUT_DEVTOOLS) {
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_TRUE(parsed.options->dev);
        EXPECT_FALSE(parseCommandLine({}).options->dev);
    } else {
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.error.find("no developer tools"), std::string::npos) << parsed.error;
    }
    // Refused with or without the tools: --dev takes no value and does not go with simulate.
    EXPECT_FALSE(parseCommandLine({"--dev=1"}).options);
    EXPECT_FALSE(parseCommandLine({"simulate", "--dev"}).options);
}

} // namespace
