#include "app/Application.h"

#include "Version.h"
#include "app/CareerRunner.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Simulator.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace app {
namespace {

// A closed standard descriptor would be taken by the next file the program opens (the store, the
// analytics log), and the lines meant for the standard output would land in that file; /dev/null
// takes its number instead. Returns whether the standard output was closed.
bool guardStandardDescriptors() {
    bool outputClosed = false;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            outputClosed = outputClosed || fd == STDOUT_FILENO;
            const int filler = open("/dev/null", O_RDWR);
            if (filler >= 0 && filler != fd) {
                dup2(filler, fd);
                close(filler);
            }
        }
    }
    return outputClosed;
}

// Prints `text` on the standard output; a text that could not be written is an error, not a success.
int printed(const std::string& text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        std::fprintf(stderr, "knockabout: could not write to the standard output\n");
        return 1;
    }
    return 0;
}

// Why a picture could not be saved at `file`, checked before the match it shows is played; empty
// when its folder is there and takes files.
std::string screenshotFolderProblem(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return "the folder '" + folder.string() + "' does not exist";
    }
    if (access(folder.c_str(), W_OK) != 0) {
        return "the folder '" + folder.string() + "' cannot be written: " + std::strerror(errno);
    }
    return {};
}

// Plays one career in `folder` as `simulate --data-dir folder` would.
int simulateIn(const std::filesystem::path& folder, const SimulateOptions& simulate) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "knockabout: cannot use data folder '%s': %s\n", folder.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return 2;
    }
    engine::DataFolder::setPath(folder);
    engine::SettingsStore::instance().mode();
    Simulator simulator(simulate);
    return simulator.run(std::cout, std::cerr, false);
}

// simulate --runs: every career in a process of its own, in the folder run-K of the data folder.
int runCareers(const CommandLine& options, const std::filesystem::path& dataFolder) {
    CareerRunner runner(CareerRunner::Options{*options.runs, options.jobs, options.seed, options.matches});
    return runner.run(std::cout, std::cerr, isatty(STDERR_FILENO) == 1, [&](int run, std::uint64_t seed) {
        SimulateOptions simulate{options.matches, seed,         options.map,
                                 options.bots,    std::nullopt, options.spend};
        simulate.run = run;
        simulate.summary = false;
        return simulateIn(dataFolder / ("run-" + std::to_string(run)), simulate);
    });
}

} // namespace

int run(int argc, char** argv) {
    const bool outputClosed = guardStandardDescriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "knockabout: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& options = *parsed.options;
    if (outputClosed && options.command != Command::Play) {
        std::fprintf(stderr, "knockabout: the standard output is closed; nothing could be printed\n");
        return 1;
    }
    switch (options.command) {
    case Command::Help:
        return printed(usageText());
    case Command::Version:
        return printed("knockabout " + std::string(KNOCKABOUT_VERSION) + "\n");
    case Command::Play:
    case Command::Simulate:
        break;
    }
    if (options.dataDir) {
        engine::DataFolder::setPath(*options.dataDir);
    }
    const std::filesystem::path dataFolder = engine::DataFolder::path();
    if (dataFolder.empty()) {
        std::fprintf(stderr,
                     "knockabout: no data folder: neither XDG_DATA_HOME nor HOME is set and the working "
                     "folder is gone; name one with --data-dir DIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error || !std::filesystem::is_directory(dataFolder, error)) {
        std::fprintf(stderr, "knockabout: cannot use data folder '%s': %s\n", dataFolder.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return 2;
    }
    if (options.screenshot) {
        if (const std::string problem = screenshotFolderProblem(*options.screenshot); !problem.empty()) {
            std::fprintf(stderr, "knockabout: cannot save the screenshot '%s': %s\n",
                         options.screenshot->c_str(), problem.c_str());
            return 2;
        }
    }
    if (options.command == Command::Simulate && options.runs) {
        return runCareers(options, dataFolder);
    }
    // Opening the store now says at once (on stderr, and in the lobby) when progress cannot be saved.
    engine::SettingsStore::instance().mode();
    if (options.command == Command::Simulate) {
        Simulator simulator(SimulateOptions{options.matches, options.seed, options.map, options.bots,
                                            options.stopAt, options.spend});
        return simulator.run(std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    }
    GameSession::Options session;
    session.size = options.size.value_or(session.size);
    session.map = options.map;
    session.safeArea = options.safeArea;
    session.offscreen = options.screenshot.has_value();
    session.dev = options.dev;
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
