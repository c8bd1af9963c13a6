#include "match/RandomEx.h"

#include "platform/random/Random.h"

#include <cstdint>

namespace ka {

int RandomEx::Rand(int min, int max, int preRand) {
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    // Redrawing could never end in a range that is empty or holds only `preRand`.
    if (span <= 0 || (span == 1 && min == preRand)) {
        return min;
    }
    int drawn = engine::Random::range(min, max);
    while (drawn == preRand) {
        drawn = engine::Random::range(min, max);
    }
    return drawn;
}

} // namespace ka
