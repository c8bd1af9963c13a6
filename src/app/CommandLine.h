#pragma once

#include "app/Simulator.h"
#include "core/Scene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Command { Play, Help, Version, Simulate };

// A picture size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A rectangle of the screen in pixels, from the bottom-left corner (y upward), as phones report their
// safe area.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What a screenshot shows: a match (the default), or a lobby panel or the pause panel as a tap would
// open it.
enum class ShotScreen { Match, Home, Settings, Leaderboard, Skins, Weapons, Upgrades, Records, Pause };

// The name --screen takes for `screen` ("home", "settings", ...); "match" for Match.
std::string_view shotScreenName(ShotScreen screen);

struct CommandLine {
    // Limits of --size: smaller is unreadable, larger than any screen or GL framebuffer.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;
    // Game seconds a screenshot waits for when --after is not given.
    static constexpr float kDefaultScreenshotDelay = 5.0f;
    // Game seconds of battle before the pause screenshot presses pause, when --after is not given.
    static constexpr float kDefaultPauseDelay = 3.0f;
    // The window's size when --size is not given.
    static constexpr PixelSize kDefaultSize{1280, 720};
    // Longest --after: a screenshot is a few moments of a match, not an hour of it.
    static constexpr float kMaxScreenshotDelay = 3600.0f;
    // Most bots simulate --bots takes; each map plays with at most its own number anyway.
    static constexpr int kMaxBots = 16;
    // Latest simulate --stop-at, in game seconds after a match's start: its longest match and results.
    static constexpr double kMaxStopSeconds = Simulator::kMatchTimeout + Simulator::kResultsSeconds;

    Command command = Command::Play;
    std::optional<std::string> dataDir;
    // --screenshot: play a match, save this PNG file and quit.
    std::optional<std::string> screenshot;
    // --after: game seconds from the start of the match to the screenshot (or to the pause).
    std::optional<float> after;
    // --screen: what the screenshot shows.
    ShotScreen screen = ShotScreen::Match;
    // --safe-area: a simulated safe area on the window or screenshot, inside --size.
    std::optional<PixelRect> safeArea;
    // --dev: start with the developer overlay shown (builds with developer tools only).
    bool dev = false;
    // --map: the only map the lobby loads.
    std::optional<ka::Scene> map;
    // --size: the window's size in points, or the screenshot's in pixels.
    std::optional<PixelSize> size;
    // simulate --matches / --seed.
    int matches = 1;
    std::uint64_t seed = 1;
    // simulate --bots: at most this many bots on every map.
    std::optional<int> bots{};
    // simulate --stop-at: the moment the process stops itself, for crash tests.
    std::optional<RunMoment> stopAt{};
    // simulate --spend: what the simulated player buys between matches.
    SpendPlan spend = SpendPlan::Upgrades;
    // simulate --runs: independent careers, each in its own folder of the data folder.
    std::optional<int> runs{};
    // simulate --jobs: careers played at the same time (with --runs).
    int jobs = 1;
    // Most careers --runs and --jobs take.
    static constexpr int kMaxRuns = 1000;
    static constexpr int kMaxJobs = 256;
};

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error; // one line, set when options is empty
};

// Reads the arguments after the program name.
ParseResult parseCommandLine(const std::vector<std::string>& args);

// The text printed by --help.
std::string usageText();

} // namespace app
