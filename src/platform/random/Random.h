#pragma once

#include <cstdint>

namespace engine {

// The one random generator of the game (xoshiro128**). Its draws are defined here rather than by
// <random>'s distributions, whose results differ between standard libraries, so that a seed gives
// the same match on every build.
class Random {
public:
    // Restarts the sequence from `seed`.
    static void seed(std::uint64_t seed);
    // A uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int maxExclusive);
    // A uniform float in [min, max].
    static float range(float min, float maxInclusive);
    // A uniform float in [0, 1].
    static float value();
    // The next raw 32-bit draw.
    static std::uint32_t next();
};

} // namespace engine
