/*
 * Collects the engine's counters as rows of category, name, unit and value. Stats gathers them
 * from the frame profile, the physics world, the render statistics and the navigation world;
 * Sorted orders them and Text lays them out. EnumerateProfilerStats chains the three for the file
 * and the log, while the overlay calls Stats and Sorted itself to show live values.
 */
#include "devtools/GetAvailableProfilerStats.h"

#include "core/FileManager.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/profile/FrameProfile.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <tuple>

namespace ka::devtools {

std::vector<GetAvailableProfilerStats::StatInfo> GetAvailableProfilerStats::Stats() {
    std::vector<StatInfo> stats;
    const engine::FrameProfile& profile = engine::FrameProfile::current();
    // The engine's own sections are there from the start, before a frame has timed them.
    std::vector<std::string> sections{std::string(engine::FrameProfile::kTick),
                                      std::string(engine::FrameProfile::kPhysics),
                                      std::string(engine::FrameProfile::kRender)};
    // Adds the sections the profile knows beyond the three above. The search keeps a section that
    // is already listed from getting a second row.
    for (std::string& section : profile.sectionNames()) {
        if (std::find(sections.begin(), sections.end(), section) == sections.end()) {
            sections.push_back(std::move(section));
        }
    }
    for (const std::string& section : sections) {
        // Seconds become milliseconds: a section that took 0.016 s reads 16.
        stats.push_back({"Frame", section, "ms", profile.lastFrameSeconds(section) * 1000.0});
    }
    engine::Engine& engine = engine::Engine::current();
    if (const auto* physics = engine.findSystem<engine::PhysicsWorld>()) {
        stats.push_back({"Physics", "Collision objects", "count", double(physics->collisionObjectCount())});
        stats.push_back({"Physics", "Contacts", "count", double(physics->contactCount())});
    } else {
        // Without a physics world the same rows appear with 0, so the list of counters does not
        // depend on which systems exist.
        stats.push_back({"Physics", "Collision objects", "count", 0.0});
        stats.push_back({"Physics", "Contacts", "count", 0.0});
    }
    // The pointer is null until it is set from outside; a default RenderStats then stands in for
    // it.
    const engine::RenderStats drawn = renderStats != nullptr ? *renderStats : engine::RenderStats{};
    stats.push_back({"Render", "Draw calls", "count", double(drawn.drawCalls)});
    stats.push_back({"Render", "Triangles", "count", double(drawn.triangles)});
    stats.push_back({"Render", "Renderers drawn", "count", double(drawn.renderersDrawn)});
    stats.push_back({"Render", "Particles", "count", double(drawn.particles)});
    const auto* navigation = engine.findSystem<engine::NavigationWorld>();
    stats.push_back({"Navigation", "Agents", "count",
                     navigation != nullptr ? double(navigation->crowdAgentCount()) : 0.0});
    return stats;
}

std::vector<GetAvailableProfilerStats::StatInfo>
GetAvailableProfilerStats::Sorted(std::vector<StatInfo> stats) {
    // Compares the category first and the name only on a tie, so "Navigation" rows come before
    // "Physics" rows, and "Collision objects" before "Contacts". Rows equal in both keep their
    // order.
    std::stable_sort(stats.begin(), stats.end(), [](const StatInfo& a, const StatInfo& b) {
        return std::tie(a.Cat, a.Name) < std::tie(b.Cat, b.Name);
    });
    return stats;
}

std::string GetAvailableProfilerStats::Text(const std::vector<StatInfo>& sorted) {
    std::string text = "Available stats:\n";
    for (const StatInfo& stat : sorted) {
        // Values are left out: the text lists which counters exist, not what they read.
        text += stat.Cat + "\t\t - " + stat.Name + "\t\t - " + stat.Unit + "\n";
    }
    return text;
}

void GetAvailableProfilerStats::EnumerateProfilerStats() {
    const std::string text = Text(Sorted(Stats()));
    FileManager::WriteToFile(kFileName, text);
    engine::Log::info(text);
}

} // namespace ka::devtools
