/*
 * Gathers the time and number of calls of named sections over a frame, then hands them over whole
 * when the frame closes. add() writes only a section's current pair and the lastFrame readers look
 * only at its last pair, so a reading stays put until endFrame() copies one onto the other.
 * Entries are not removed, which keeps their first-seen order.
 */
#include "platform/profile/FrameProfile.h"

namespace engine {

FrameProfile& FrameProfile::current() {
    static FrameProfile profile;
    return profile;
}

void FrameProfile::add(std::string_view section, Clock::duration elapsed) {
    // A handful of sections: a linear search beats hashing the name.
    for (Section& known : m_sections) {
        if (known.name == section) {
            known.current += elapsed;
            ++known.currentCalls;
            return;
        }
    }
    // The first sample already counts as one call; the last pair stays zero until endFrame().
    m_sections.push_back({std::string(section), elapsed, 1, {}, 0});
}

void FrameProfile::endFrame() {
    for (Section& section : m_sections) {
        section.last = section.current;
        section.lastCalls = section.currentCalls;
        // Without this reset, a section not timed next frame would repeat its old sums.
        section.current = {};
        section.currentCalls = 0;
    }
}

std::vector<std::string> FrameProfile::sectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section& section : m_sections) {
        names.push_back(section.name);
    }
    return names;
}

double FrameProfile::lastFrameSeconds(std::string_view section) const {
    const Section* found = find(section);
    return found != nullptr ? std::chrono::duration<double>(found->last).count() : 0.0;
}

int FrameProfile::lastFrameCalls(std::string_view section) const {
    const Section* found = find(section);
    return found != nullptr ? found->lastCalls : 0;
}

const FrameProfile::Section* FrameProfile::find(std::string_view name) const {
    for (const Section& section : m_sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

} // namespace engine
