/*
 * Produces repeatable random numbers from four 32-bit words of state, which splitmix fills from a
 * 64-bit seed. The static functions forward to one shared game stream, while the cosmetic stream
 * keeps its own state. Each draw advances the state once, except an integer range with nothing in
 * it, so the number and order of calls decide what later callers get.
 */
#include "platform/random/Random.h"

namespace engine {
namespace {

// `k` must be 1 to 31, as shifting a 32-bit value by 32 is undefined.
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

RandomStream::RandomStream(std::uint64_t seed) : m_state{} {
    this->seed(seed);
}

void RandomStream::seed(std::uint64_t seed) {
    // splitmix advances the local `seed` through its reference, so the second call gives a
    // different value.
    std::uint64_t a = splitmix(seed);
    std::uint64_t b = splitmix(seed);
    m_state[0] = static_cast<std::uint32_t>(a);
    m_state[1] = static_cast<std::uint32_t>(a >> 32);
    m_state[2] = static_cast<std::uint32_t>(b);
    m_state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomStream::next() {
    const std::uint32_t result = rotl(m_state[1] * 5, 7) * 9;
    // Taken before m_state[1] changes below; the order of these steps defines the sequence.
    const std::uint32_t t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 11);
    return result;
}

int RandomStream::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened before subtracting, so a span wider than an int does not overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift: unbiased enough for game draws and identical everywhere.
    const std::uint64_t scaled = (static_cast<std::uint64_t>(next()) * span) >> 32;
    // `scaled` is always below `span`: for range(0, 6), a draw of 0x80000000 gives 3.
    return static_cast<int>(min + static_cast<std::int64_t>(scaled));
}

float RandomStream::value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw reach 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777215.0f);
}

float RandomStream::range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

RandomStream& Random::game() {
    // The state a never-seeded run has always started from.
    static RandomStream stream(0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u);
    return stream;
}

RandomStream& Random::cosmetic() {
    static RandomStream stream(0xC0FFEEu);
    return stream;
}

void Random::seed(std::uint64_t seed) {
    game().seed(seed);
}

std::uint32_t Random::next() {
    return game().next();
}

int Random::range(int min, int maxExclusive) {
    return game().range(min, maxExclusive);
}

float Random::value() {
    return game().value();
}

float Random::range(float min, float maxInclusive) {
    return game().range(min, maxInclusive);
}

} // namespace engine
