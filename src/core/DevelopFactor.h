#pragma once

#include <cstdint>
#include <string>

namespace ka {

// The growth class of a leaderboard entry; stored with the entry and read by nothing else.
enum class DevelopFactor : std::int32_t {
    VerySlow = 0,
    Slow = 1,
    Medium = 2,
    Fast = 3,
    VeryFast = 4,
};

// The value's name ("VerySlow"); a number outside the list gives its decimal value.
std::string toString(DevelopFactor factor);

} // namespace ka
