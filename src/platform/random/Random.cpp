#include "platform/random/Random.h"

namespace engine {
namespace {

std::uint32_t g_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t a = splitmix(seed);
    std::uint64_t b = splitmix(seed);
    g_state[0] = static_cast<std::uint32_t>(a);
    g_state[1] = static_cast<std::uint32_t>(a >> 32);
    g_state[2] = static_cast<std::uint32_t>(b);
    g_state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(g_state[1] * 5, 7) * 9;
    const std::uint32_t t = g_state[1] << 9;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = rotl(g_state[3], 11);
    return result;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift: unbiased enough for game draws and identical everywhere.
    const std::uint64_t scaled = (static_cast<std::uint64_t>(next()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(scaled));
}

float Random::value() {
    return static_cast<float>(next() >> 8) * (1.0f / 16777215.0f);
}

float Random::range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

} // namespace engine
