// The command line: any arguments give options or a one-line error, never a crash.
#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments are separated by NUL bytes, as the program receives them.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() <= 32; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const app::ParseResult parsed = app::parseCommandLine(args);
    if (parsed.options.has_value() == !parsed.error.empty() || parsed.error.find('\n') != std::string::npos) {
        std::abort();
    }
    if (parsed.options) {
        const app::CommandLine& options = *parsed.options;
        if (options.matches < 1 ||
            (options.bots && (*options.bots < 1 || *options.bots > app::CommandLine::kMaxBots)) ||
            (options.size && (options.size->width < app::CommandLine::kMinSide ||
                              options.size->height > app::CommandLine::kMaxSide))) {
            std::abort();
        }
    }
    return 0;
}
