#pragma once

#include "platform/render/Renderer.h"

#include <string>
#include <vector>

namespace ka::devtools {

// The engine's profiler counters: the frame profile's sections, the physics world's objects and
// contacts, the renderer's draw calls, triangles and particles, and the path agents.
class GetAvailableProfilerStats {
public:
    GetAvailableProfilerStats() = delete;

    // One counter.
    struct StatInfo {
        std::string Cat;
        std::string Name;
        std::string Unit;
        // The counter's value now.
        double Value = 0.0;
    };

    // The name of the file the counter list goes to, in the data folder.
    static constexpr const char* kFileName = "AvailableStats.txt";

    // What the last drawn frame drew; the game's window sets it, and without it the render counters
    // read 0.
    static inline const engine::RenderStats* renderStats = nullptr;

    // Every counter of the current engine with its value, in no particular order.
    static std::vector<StatInfo> Stats();
    // The counters sorted by category, then name.
    static std::vector<StatInfo> Sorted(std::vector<StatInfo> stats);
    // "Available stats:" and one line per counter of `sorted`: category, name and unit.
    static std::string Text(const std::vector<StatInfo>& sorted);
    // Writes Text of the current counters to kFileName (a failure is logged by FileManager) and to the
    // log.
    static void EnumerateProfilerStats();
};

} // namespace ka::devtools
