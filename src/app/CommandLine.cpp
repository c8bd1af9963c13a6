#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

// Splits "--name=value" into its parts; a plain "--name" gives no value.
struct Option {
    std::string name;
    std::optional<std::string> value;
};

Option splitOption(const std::string& arg) {
    const auto equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        return {arg.substr(0, equals), arg.substr(equals + 1)};
    }
    return {arg, std::nullopt};
}

template <typename T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<ka::Scene> parseMap(const std::string& name) {
    for (ka::Scene map : {ka::Scene::Rooftop, ka::Scene::Hockey, ka::Scene::Space, ka::Scene::Volcano}) {
        if (ka::SceneName(map) == name) {
            return map;
        }
    }
    return std::nullopt;
}

} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "simulate") {
        options.command = Command::Simulate;
        i = 1;
    }
    const bool simulating = options.command == Command::Simulate;
    for (; i < args.size(); ++i) {
        Option option = splitOption(args[i]);
        auto takeValue = [&]() -> std::optional<std::string> {
            if (option.value) {
                return option.value->empty() ? std::nullopt : option.value;
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if ((option.name == "--help" || option.name == "-h") && !option.value) {
            options.command = Command::Help;
        } else if (option.name == "--version" && !option.value) {
            options.command = Command::Version;
        } else if (option.name == "--data-dir") {
            options.dataDir = takeValue();
            if (!options.dataDir) {
                return {std::nullopt, "--data-dir needs a folder"};
            }
        } else if (simulating && option.name == "--matches") {
            auto value = takeValue();
            auto matches = value ? parseNumber<int>(*value) : std::nullopt;
            if (!matches || *matches < 1) {
                return {std::nullopt, "--matches needs a whole number of at least 1"};
            }
            options.simulate.matches = *matches;
        } else if (simulating && option.name == "--seed") {
            auto value = takeValue();
            auto seed = value ? parseNumber<std::uint64_t>(*value) : std::nullopt;
            if (!seed) {
                return {std::nullopt, "--seed needs a whole number from 0 to " +
                                          std::to_string(std::numeric_limits<std::uint64_t>::max())};
            }
            options.simulate.seed = *seed;
        } else if (simulating && option.name == "--map") {
            auto value = takeValue();
            auto map = value ? parseMap(*value) : std::nullopt;
            if (!map) {
                return {std::nullopt, "--map needs one of Rooftop, Hockey, Space, Volcano"};
            }
            options.simulate.map = map;
        } else {
            return {std::nullopt, "unknown option '" + args[i] + "' (see --help)"};
        }
    }
    return {options, {}};
}

std::string usageText() {
    return "Usage: knockabout [OPTIONS]\n"
           "       knockabout simulate [--matches N] [--seed S] [--map NAME] [--data-dir DIR]\n"
           "\n"
           "A 3D ragdoll brawler: fight bots on small arenas full of traps.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR   keep the settings store and other saved files in DIR\n"
           "                   (default: $XDG_DATA_HOME/knockabout or ~/.local/share/knockabout)\n"
           "  --version        print the version and exit\n"
           "  --help           print this help and exit\n"
           "\n"
           "simulate plays N whole matches headless as fast as the machine allows, the player's\n"
           "fighter driven by an autopilot, and prints one JSON line per match:\n"
           "  --matches N      how many matches (default 1)\n"
           "  --seed S         seed of the random generator (default 1)\n"
           "  --map NAME       always play this map: Rooftop, Hockey, Space or Volcano\n";
}

} // namespace app
