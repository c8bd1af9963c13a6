#pragma once

#include "platform/profile/FrameProfile.h"

#include <string_view>

namespace engine {

// Times its own lifetime into a section of FrameProfile::current(): put one at the top of the block
// to measure. The section's name must outlive the scope (a string literal or a FrameProfile::k...).
class ProfileScope {
public:
    // Starts the clock for `section`.
    explicit ProfileScope(std::string_view section)
        : m_section(section), m_start(FrameProfile::Clock::now()) {}
    // Adds the time since construction to the section.
    ~ProfileScope() { FrameProfile::current().add(m_section, FrameProfile::Clock::now() - m_start); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    std::string_view m_section;
    FrameProfile::Clock::time_point m_start;
};

} // namespace engine
