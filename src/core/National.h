#pragma once

#include <cstdint>
#include <string>

namespace ka {

// The nation of a leaderboard entry; stored as its integer value.
enum class National : std::int32_t {
    Vietnamese = 0,
    China = 1,
    Germany = 2,
    Japan = 3,
    England = 4,
};

// The value's name ("Vietnamese"); a number outside the list gives its decimal value.
std::string toString(National national);

} // namespace ka
