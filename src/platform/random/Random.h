#pragma once

#include <cstdint>

namespace engine {

// One sequence of random draws (xoshiro128**). Its draws are defined here rather than by <random>'s
// distributions, whose results differ between standard libraries, so that a seed gives the same
// sequence on every build.
class RandomStream {
public:
    // A sequence started from `seed`.
    explicit RandomStream(std::uint64_t seed);
    // A sequence from a raw generator state (not all zero).
    RandomStream(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) : m_state{a, b, c, d} {}

    // Restarts the sequence from `seed`.
    void seed(std::uint64_t seed);
    // A uniform integer in [min, max); returns min when max <= min.
    int range(int min, int maxExclusive);
    // A uniform float in [min, max].
    float range(float min, float maxInclusive);
    // A uniform float in [0, 1].
    float value();
    // The next raw 32-bit draw.
    std::uint32_t next();

private:
    std::uint32_t m_state[4];
};

// The one random generator of the game: everything that decides how a match plays out draws from
// it, so that a seed gives the same match on every build.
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

    // The game's sequence itself.
    static RandomStream& game();
    // A sequence of its own for what only shows (confetti, a spin's swirl): drawing from it never
    // moves the game's sequence, so adding an effect leaves every match as it was.
    static RandomStream& cosmetic();
};

} // namespace engine
