#include "app/Application.h"

#include "Version.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Simulator.h"
#include "platform/store/DataFolder.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <system_error>
#include <unistd.h>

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
    case Command::Simulate:
        break;
    }
    if (options.dataDir) {
        engine::DataFolder::setPath(*options.dataDir);
    }
    const std::filesystem::path dataFolder = engine::DataFolder::path();
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error || !std::filesystem::is_directory(dataFolder)) {
        std::fprintf(stderr, "knockabout: cannot use data folder '%s': %s\n", dataFolder.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return 2;
    }
    if (options.command == Command::Simulate) {
        Simulator simulator(SimulateOptions{options.matches, options.seed, options.map});
        return simulator.run(std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    }
    GameSession::Options session;
    session.size = options.size.value_or(session.size);
    session.map = options.map;
    session.safeArea = options.safeArea;
    session.offscreen = options.screenshot.has_value();
    // A played game differs every time; a screenshot of the same command is the same picture.
    session.seed = options.screenshot ? 1u : std::random_device()();
    GameSession::Opened opened = GameSession::open(session);
    if (!opened.session) {
        std::fprintf(stderr, "knockabout: %s\n", opened.error.c_str());
        return opened.badArgument ? 2 : 1;
    }
    if (options.screenshot) {
        const float fallback = options.screen == ShotScreen::Pause ? CommandLine::kDefaultPauseDelay
                                                                   : CommandLine::kDefaultScreenshotDelay;
        return opened.session->screenshot(*options.screenshot, options.screen,
                                          options.after.value_or(fallback));
    }
    return opened.session->play();
}

} // namespace app
