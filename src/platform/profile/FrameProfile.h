#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the time of a frame goes. Named sections ("physics", "render", ...) add the wall time they
// took, read on the steady clock, to the frame under way; endFrame() closes it, so that its sums can
// be read until the next frame closes. Two clock reads per timed section and a short search by name
// make it cheap enough to leave on in the game. One profile per process, used from the main thread.
class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;

    // Every physics step of the frame.
    static constexpr std::string_view kPhysics = "physics";
    // The engine's whole tick, physics included: the game's logic is the tick without the physics.
    static constexpr std::string_view kTick = "tick";
    // The renderer drawing the frame: the time the CPU spends submitting it to the driver.
    static constexpr std::string_view kRender = "render";

    // The process's profile.
    static FrameProfile& current();

    // Adds `elapsed` to `section` in the frame under way; a section unseen so far starts at zero.
    void add(std::string_view section, Clock::duration elapsed);
    // Closes the frame under way: its sums become the last frame's, and a new frame starts empty.
    void endFrame();

    // Seconds `section` took in the last closed frame; 0 for a section not timed in it.
    double lastFrameSeconds(std::string_view section) const;
    // How many times `section` was timed in the last closed frame.
    int lastFrameCalls(std::string_view section) const;
    // The names of every section timed so far, in the order they were first seen.
    std::vector<std::string> sectionNames() const;

private:
    struct Section {
        std::string name;
        Clock::duration current{};
        int currentCalls = 0;
        Clock::duration last{};
        int lastCalls = 0;
    };
    const Section* find(std::string_view name) const;

    std::vector<Section> m_sections;
};

} // namespace engine
