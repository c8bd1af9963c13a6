#pragma once

#include "app/Simulator.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Help, Version, Simulate };

struct CommandLine {
    Command command = Command::Play;
    std::optional<std::string> dataDir;
    SimulateOptions simulate;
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
