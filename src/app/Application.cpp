#include "app/Application.h"

#include "Version.h"
#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>

namespace app {

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "knockabout: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& options = *parsed.options;
    switch (options.command) {
    case Command::Help:
        std::cout << usageText();
        return 0;
    case Command::Version:
        std::cout << "knockabout " << KNOCKABOUT_VERSION << "\n";
        return 0;
    case Command::Play:
        break;
    }
    std::cout << "Knockabout " << KNOCKABOUT_VERSION << ": the game window is not built yet.\n";
    return 0;
}

} // namespace app
