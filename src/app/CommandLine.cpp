/*
 * Turns the program's arguments into a set of options or one error message, and builds the help
 * text. parseCommandLine first settles whether the word simulate leads, then walks the arguments
 * once, handing the text of an option to a small parser that returns nothing on bad input.
 * Combinations of options are tested after the walk, since they may come in either order. The map
 * and screen tables feed the name lookup, the error messages and the help alike, so the three
 * agree.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace app {

namespace {

// The maps --map accepts, in the order the help and the error message list them; a map left out
// here cannot be chosen by name.
constexpr ka::Scene kMaps[] = {ka::Scene::Rooftop, ka::Scene::Hockey, ka::Scene::Space, ka::Scene::Volcano};
// Match is not in this table, so "--screen match" is refused, and a screen other than Match in the
// options means that --screen was given.
constexpr ShotScreen kPanels[] = {ShotScreen::Home,    ShotScreen::Settings, ShotScreen::Leaderboard,
                                  ShotScreen::Skins,   ShotScreen::Weapons,  ShotScreen::Upgrades,
                                  ShotScreen::Records, ShotScreen::Pause};

// The sizes are compared first because std::equal walks `b` for as long as `a` lasts and would run
// past a shorter `b`. The casts matter too: std::tolower is undefined for most negative values,
// which a plain char can hold.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<ka::Scene> mapNamed(std::string_view name) {
    for (const ka::Scene map : kMaps) {
        if (equalsIgnoringCase(ka::SceneName(map), name)) {
            return map;
        }
    }
    return std::nullopt;
}

std::string mapList() {
    std::string list;
    for (const ka::Scene map : kMaps) {
        list += (list.empty() ? "" : ", ") + std::string(ka::SceneName(map));
    }
    return list;
}

std::optional<ShotScreen> screenNamed(std::string_view name) {
    for (const ShotScreen screen : kPanels) {
        if (equalsIgnoringCase(shotScreenName(screen), name)) {
            return screen;
        }
    }
    return std::nullopt;
}

std::string screenList() {
    std::string list;
    for (const ShotScreen screen : kPanels) {
        list += (list.empty() ? "" : ", ") + std::string(shotScreenName(screen));
    }
    return list;
}

// from_chars takes a minus sign but no plus sign or leading space, and reports a number too big
// for an int as an error. The end check refuses leftovers: "12a" stops at the a and gives nothing.
// Negative numbers do pass, so callers test the range.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// from_chars also reads "inf" and "nan", so isfinite has to keep them out. A NaN would slip
// through the callers' range tests, because its comparisons with the limits are false.
std::optional<float> seconds(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is no
// whole number. Sign and range are left to the caller, so "-5x10" gets through here.
std::optional<PixelSize> pixelSize(std::string_view text) {
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = wholeNumber(text.substr(0, cross));
    const auto height = wholeNumber(text.substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return PixelSize{*width, *height};
}

// "3:12.5" becomes match 3 and 12.5 seconds. Unlike in pixelSize, the limits are tested here, so
// the caller only has to check for an empty result. A time of exactly kMaxStopSeconds is still
// accepted.
std::optional<RunMoment> runMoment(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto match = wholeNumber(text.substr(0, colon));
    const auto after = seconds(text.substr(colon + 1));
    if (!match || *match < 1 || !after || *after < 0.0f ||
        static_cast<double>(*after) > CommandLine::kMaxStopSeconds) {
        return std::nullopt;
    }
    return RunMoment{*match, static_cast<double>(*after)};
}

// An argument as the error message shows it: control characters (a line end, a terminal escape)
// written as \xNN, so the message stays one plain line.
std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    // Reading the bytes as unsigned keeps those from 0x80 up, such as the parts of a UTF-8 letter,
    // out of the control test; as signed values they would be below 0x20.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            // A line feed, 0x0a, is shown as \x0a: the high half 0 first, then the low half 10,
            // which is the letter a.
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xF];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// The options that belong to one way of running only, so that one given to the other reads as
// misplaced rather than unknown.
constexpr std::string_view kSimulateOptions[] = {"--matches", "--seed", "--bots", "--stop-at",
                                                 "--runs",    "--jobs", "--spend"};
// --data-dir, --map, --help and --version stand in neither list because both ways of running take
// them. A new option for one way needs an entry in its list as well as a branch in
// parseCommandLine, or its misuse is reported as unknown.
constexpr std::string_view kWindowOptions[] = {"--screenshot", "--after",     "--screen",
                                               "--dev",        "--safe-area", "--size"};

// Why an argument that matched no option of this way of running was refused.
std::string refusal(std::string_view arg, std::string_view option, bool simulating) {
    // Looks for `option`, the argument without its "=value" part, so "--seed=5" outside simulate
    // is still found as --seed.
    const auto among = [&](const auto& options) {
        return std::find(std::begin(options), std::end(options), option) != std::end(options);
    };
    // parseCommandLine consumes the word when it is the first argument, so it gets here only from
    // a later place.
    if (arg == "simulate") {
        return "simulate comes first: knockabout simulate [OPTIONS] (see --help)";
    }
    if (!simulating && among(kSimulateOptions)) {
        return "'" + std::string(option) + "' goes with simulate: knockabout simulate " +
               std::string(option) + " ... (see --help)";
    }
    if (simulating && among(kWindowOptions)) {
        return "'" + std::string(option) + "' does not go with simulate (see --help)";
    }
    // This message alone repeats text as it was typed, so it alone needs printable(); the ones
    // above print names found in the tables.
    return "unknown option '" + printable(arg) + "' (see --help)";
}

// "X,Y,W,H": four whole numbers, the size at least one pixel.
std::optional<PixelRect> pixelRect(std::string_view text) {
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The last field runs to the end of the text, so a fifth number stays in it and fails: in
        // "1,2,3,4,5" the last field is "4,5", which is no whole number.
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        const auto value = wholeNumber(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    const PixelRect rect{values[0], values[1], values[2], values[3]};
    // Whether the rectangle fits the screen is decided in parseCommandLine, once --size is known.
    if (rect.x < 0 || rect.y < 0 || rect.width < 1 || rect.height < 1) {
        return std::nullopt;
    }
    return rect;
}

bool endsWithPng(std::string_view path) {
    // More than four characters are needed, so a bare ".png" is refused; "Shot.PNG" passes.
    return path.size() > 4 && equalsIgnoringCase(path.substr(path.size() - 4), ".png");
}

} // namespace

// --screen is matched against these names, so changing one changes what users must type. The
// return after the switch serves only values outside the enumerators.
std::string_view shotScreenName(ShotScreen screen) {
    switch (screen) {
    case ShotScreen::Match:
        return "match";
    case ShotScreen::Home:
        return "home";
    case ShotScreen::Settings:
        return "settings";
    case ShotScreen::Leaderboard:
        return "leaderboard";
    case ShotScreen::Skins:
        return "skins";
    case ShotScreen::Weapons:
        return "weapons";
    case ShotScreen::Upgrades:
        return "upgrades";
    case ShotScreen::Records:
        return "records";
    case ShotScreen::Pause:
        return "pause";
    }
    return "match";
}

// Stops at the first bad argument and returns its message without options, so values stored before
// it are dropped. An option given twice keeps its last value.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    std::size_t first = 0;
    if (!args.empty() && args[0] == "simulate") {
        options.command = Command::Simulate;
        first = 1;
    }
    // Fixed before the loop because --help and --version overwrite the command; options after them
    // on a simulate line are still judged as simulate's.
    const bool simulating = options.command == Command::Simulate;
    // `options.jobs` is a plain number with a value even when --jobs is absent, so this flag tells
    // the two cases apart.
    bool jobsGiven = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that begin with two dashes are split, and at the first equals sign:
        // "--data-dir=a=b" gives the folder "a=b".
        if (const std::size_t equals = arg.find('=');
            arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        // The value of an option that takes one: after '=' or as the next argument.
        const auto value = [&]() -> std::optional<std::string> {
            // An empty inline value, as in "--map=", counts as missing and does not fall back to
            // the next argument.
            if (inlineValue) {
                return inlineValue->empty() ? std::nullopt : inlineValue;
            }
            // Whatever comes next is taken, even if it begins with dashes: "--seed --bots" reads
            // "--bots" as the seed and fails there. Taking it moves `i` on, so a branch must call
            // value() only once.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return std::nullopt;
            }
            return args[++i];
        };
        // Parsing goes on after --help and --version, so a later bad argument still gives an
        // error, and the later of the two wins. With "=value" attached they match no branch and
        // are refused.
        if ((arg == "--help" || arg == "-h") && !inlineValue) {
            options.command = Command::Help;
        } else if (arg == "--version" && !inlineValue) {
            options.command = Command::Version;
        } else if (arg == "--data-dir") {
            options.dataDir = value();
            if (!options.dataDir) {
                return {std::nullopt, "--data-dir needs a folder"};
            }
        } else if (simulating && arg == "--matches") {
            const auto text = value();
            const auto matches = text ? wholeNumber(*text) : std::nullopt;
            if (!matches || *matches < 1) {
                return {std::nullopt, "--matches needs a whole number of at least 1"};
            }
            options.matches = *matches;
        } else if (simulating && arg == "--seed") {
            const auto text = value();
            std::uint64_t seed = 0;
            bool valid = false;
            if (text) {
                // A number past the top is an error too, not the seed 0 it would otherwise leave.
                const char* end = text->data() + text->size();
                // For an unsigned type from_chars accepts no minus sign, so "-1" is refused
                // instead of wrapping round to a huge seed; the test of `ptr` refuses leftovers as
                // in "5x".
                const auto [ptr, error] = std::from_chars(text->data(), end, seed);
                valid = error == std::errc() && ptr == end;
            }
            if (!valid) {
                return {std::nullopt, "--seed needs a whole number from 0 to 18446744073709551615"};
            }
            options.seed = seed;
        } else if (simulating && arg == "--bots") {
            const auto text = value();
            options.bots = text ? wholeNumber(*text) : std::nullopt;
            if (!options.bots || *options.bots < 1 || *options.bots > CommandLine::kMaxBots) {
                return {std::nullopt,
                        "--bots needs a whole number from 1 to " + std::to_string(CommandLine::kMaxBots)};
            }
        } else if (simulating && arg == "--stop-at") {
            const auto text = value();
            options.stopAt = text ? runMoment(*text) : std::nullopt;
            if (!options.stopAt) {
                return {std::nullopt,
                        "--stop-at needs MATCH:SECONDS, a match from 1 and game seconds from its "
                        "start, up to " +
                            std::to_string(static_cast<int>(CommandLine::kMaxStopSeconds))};
            }
        } else if (simulating && arg == "--runs") {
            const auto text = value();
            options.runs = text ? wholeNumber(*text) : std::nullopt;
            if (!options.runs || *options.runs < 1 || *options.runs > CommandLine::kMaxRuns) {
                return {std::nullopt,
                        "--runs needs a whole number from 1 to " + std::to_string(CommandLine::kMaxRuns)};
            }
        } else if (simulating && arg == "--jobs") {
            const auto text = value();
            const auto jobs = text ? wholeNumber(*text) : std::nullopt;
            if (!jobs || *jobs < 1 || *jobs > CommandLine::kMaxJobs) {
                return {std::nullopt,
                        "--jobs needs a whole number from 1 to " + std::to_string(CommandLine::kMaxJobs)};
            }
            options.jobs = *jobs;
            jobsGiven = true;
        } else if (simulating && arg == "--spend") {
            const auto text = value();
            // Unlike map and screen names, the plan names must be typed in lower case.
            if (text && *text == "upgrades") {
                options.spend = SpendPlan::Upgrades;
            } else if (text && *text == "none") {
                options.spend = SpendPlan::None;
            } else {
                return {std::nullopt, "--spend needs upgrades or none"};
            }
        } else if (!simulating && arg == "--screenshot") {
            options.screenshot = value();
            // Only the name is judged here; run() in Application.cpp checks the folder before a
            // match is played.
            if (!options.screenshot || !endsWithPng(*options.screenshot)) {
                return {std::nullopt, "--screenshot needs a file name ending in .png"};
            }
        } else if (!simulating && arg == "--after") {
            const auto text = value();
            options.after = text ? seconds(*text) : std::nullopt;
            if (!options.after || *options.after < 0.0f ||
                *options.after > CommandLine::kMaxScreenshotDelay) {
                return {std::nullopt, "--after needs game seconds from 0 to " +
                                          std::to_string(static_cast<int>(CommandLine::kMaxScreenshotDelay))};
            }
        } else if (!simulating && arg == "--screen") {
            const auto text = value();
            const auto screen = text ? screenNamed(*text) : std::nullopt;
            if (!screen) {
                return {std::nullopt, "--screen needs one of " + screenList()};
            }
            options.screen = *screen;
        } else if (!simulating && arg == "--dev" && !inlineValue) {
            // The option is recognised with or without the tools, so a build lacking them explains
            // the refusal instead of calling --dev unknown.
            if (!KNOCKABOUT_DEVTOOLS) {
                return {std::nullopt, "--dev: this build has no developer tools (configured with "
                                      "KNOCKABOUT_DEVTOOLS=OFF)"};
            }
            options.dev = true;
        } else if (!simulating && arg == "--safe-area") {
            const auto text = value();
            options.safeArea = text ? pixelRect(*text) : std::nullopt;
            if (!options.safeArea) {
                return {std::nullopt, "--safe-area needs X,Y,WIDTH,HEIGHT in pixels from the bottom-left "
                                      "corner (e.g. 0,80,1080,2200)"};
            }
        } else if (arg == "--map") {
            const auto text = value();
            options.map = text ? mapNamed(*text) : std::nullopt;
            if (!options.map) {
                return {std::nullopt, "--map needs one of " + mapList()};
            }
        } else if (!simulating && arg == "--size") {
            const auto text = value();
            options.size = text ? pixelSize(*text) : std::nullopt;
            // Both limits are themselves allowed; pixelSize has tested neither.
            const auto inRange = [](int side) {
                return side >= CommandLine::kMinSide && side <= CommandLine::kMaxSide;
            };
            if (!options.size || !inRange(options.size->width) || !inRange(options.size->height)) {
                return {std::nullopt, "--size needs WIDTHxHEIGHT, each from " +
                                          std::to_string(CommandLine::kMinSide) + " to " +
                                          std::to_string(CommandLine::kMaxSide) + " (e.g. 1280x720)"};
            }
        } else {
            // No branch has called value() on this path, so `i` still points at the refused
            // argument and args[i] holds it whole, with any "=value" part.
            return {std::nullopt, refusal(args[i], arg, simulating)};
        }
    }
    // From here on the options are tested against each other, which needs the whole line read:
    // "--jobs 4 --runs 8" and the reverse order give the same result.
    if (jobsGiven && !options.runs) {
        return {std::nullopt, "--jobs only goes with --runs"};
    }
    if (options.runs && options.stopAt) {
        return {std::nullopt, "--stop-at stops a single run; it does not go with --runs"};
    }
    // The optional is tested and not its value, so "--after 0" counts as given.
    if (options.after && !options.screenshot) {
        return {std::nullopt, "--after only goes with --screenshot"};
    }
    if (options.screen != ShotScreen::Match && !options.screenshot) {
        return {std::nullopt, "--screen only goes with --screenshot"};
    }
    if (options.after && options.screen != ShotScreen::Match && options.screen != ShotScreen::Pause) {
        return {std::nullopt, "--after goes with a match or the pause screen, not a lobby panel"};
    }
    if (options.safeArea) {
        const PixelSize screen = options.size.value_or(CommandLine::kDefaultSize);
        const PixelRect& safe = *options.safeArea;
        // Each number may be as large as an int holds, so the sums are made in 64 bits, where they
        // cannot overflow. With --size 1080x2340, "0,80,1080,2200" reaches 1080 and 2280 and fits;
        // a height of 2300 would reach 2380 and be refused.
        if (std::int64_t{safe.x} + safe.width > screen.width ||
            std::int64_t{safe.y} + safe.height > screen.height) {
            return {std::nullopt, "--safe-area must lie inside the " + std::to_string(screen.width) + "x" +
                                      std::to_string(screen.height) + " screen"};
        }
    }
    // The caller tells success by the presence of options, not by the empty message.
    return {options, {}};
}

// The map and screen names come from their tables, but the defaults are plain text, so a change to
// a constant such as kDefaultScreenshotDelay must be repeated here by hand.
std::string usageText() {
    return "Usage: knockabout [OPTIONS]\n"
           "       knockabout simulate [--matches N] [--seed S] [--map NAME] [--bots N]\n"
           "                      [--spend upgrades|none] [--runs R [--jobs N]] [--data-dir DIR]\n"
           "\n"
           "A 3D ragdoll brawler: fight bots on small arenas full of traps.\n"
           "Plays in a window: F11 switches fullscreen, Escape pauses a battle; closing the window quits.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR         keep the settings store and other saved files in DIR\n"
           "                         (default: $XDG_DATA_HOME/knockabout or ~/.local/share/knockabout)\n"
           "  --map NAME             the lobby always loads this map: " +
           mapList() +
           "\n"
           "  --size WxH             the window's size (default 1280x720), or the screenshot's\n"
           "  --screenshot FILE.png  start a match with the player's fighter on autopilot, save a\n"
           "                         picture of it and quit (no window is shown)\n"
           "  --after SECONDS        game seconds from the start of the match to the screenshot\n"
           "                         (default 5), or to the pause of --screen pause (default 3)\n"
           "  --screen NAME          photograph a lobby panel or the pause panel as a tap opens it\n"
           "                         instead of a match; NAME is one of\n"
           "                         " +
           screenList() +
           "\n"
           "  --safe-area X,Y,W,H    simulate a phone's safe area (pixels from the bottom-left\n"
           "                         corner of --size), e.g. --size 1080x2340 --safe-area 0,80,1080,2200\n"
           "  --dev                  show the developer overlay (frame rate, gold and speed sliders,\n"
           "                         profiler counters); F1 shows and hides it\n"
           "  --version              print the version and exit\n"
           "  --help                 print this help and exit\n"
           "\n"
           "simulate plays whole matches headless as fast as the machine allows, the player's\n"
           "fighter on autopilot, and prints one JSON line per match and a summary:\n"
           "  --matches N            how many matches (default 1)\n"
           "  --seed S               seed of the random generator (default 1)\n"
           "  --bots N               at most N bots on every map (shorter matches)\n"
           "  --stop-at M:S          stop the process (SIGSTOP) S game seconds after match M\n"
           "                         started; crash tests kill it there\n"
           "  --spend upgrades|none  after each match buy the cheaper affordable upgrade until\n"
           "                         none is (default), or keep the gold\n"
           "  --runs R               play R independent careers, run K in the folder run-K of the\n"
           "                         data folder with a seed made from S and K; every line gains\n"
           "                         its \"run\" and the summary pools the runs\n"
           "  --jobs N               play N careers at a time, each in its own process (default 1)\n";
}

} // namespace app
