#include "app/CommandLine.h"

namespace app {

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
        } else if (arg == "--version") {
            options.command = Command::Version;
        } else if (arg == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return {std::nullopt, "--data-dir needs a folder"};
            }
            options.dataDir = args[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            std::string value = arg.substr(11);
            if (value.empty()) {
                return {std::nullopt, "--data-dir needs a folder"};
            }
            options.dataDir = value;
        } else {
            return {std::nullopt, "unknown option '" + arg + "' (see --help)"};
        }
    }
    return {options, {}};
}

std::string usageText() {
    return "Usage: knockabout [OPTIONS]\n"
           "\n"
           "A 3D ragdoll brawler: fight bots on small arenas full of traps.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR   keep the settings store and other saved files in DIR\n"
           "                   (default: $XDG_DATA_HOME/knockabout or ~/.local/share/knockabout)\n"
           "  --version        print the version and exit\n"
           "  --help           print this help and exit\n";
}

} // namespace app
