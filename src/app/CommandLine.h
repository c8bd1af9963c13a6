#pragma once

#include "app/Simulator.h"
#include "core/Scene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Help, Version, Simulate };

// A picture size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct CommandLine {
    // Limits of --size: smaller is unreadable, larger than any screen or GL framebuffer.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;
    // Game seconds a screenshot waits for when --after is not given.
    static constexpr float kDefaultScreenshotDelay = 5.0f;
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
    // --after: game seconds from the start of the match to the screenshot.
    std::optional<float> after;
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
