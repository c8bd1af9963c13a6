#include "content/sounds/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ka::content {
namespace {

// The polyBLEP residual that rounds off a unit step at phase 0 of a waveform advancing by `step`.
float polyBlep(float phase, float step) {
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// sin(2 pi phase) for phase in [0, 1), from a corrected parabola: within 0.1% of the true sine, at a
// fraction of the cost of std::sin.
float fastSine(float phase) {
    const float x = std::numbers::pi_v<float> - 2.0f * std::numbers::pi_v<float> * phase; // (-pi, pi]
    constexpr float kB = 4.0f / std::numbers::pi_v<float>;
    constexpr float kC = -4.0f / (std::numbers::pi_v<float> * std::numbers::pi_v<float>);
    const float y = kB * x + kC * x * std::abs(x);
    return 0.225f * (y * std::abs(y) - y) + y;
}

} // namespace

Oscillator::Oscillator(Waveform waveform, int sampleRate, std::uint32_t seed)
    : m_waveform(waveform), m_inverseRate(1.0f / static_cast<float>(sampleRate)),
      m_noiseState(seed == 0 ? 0x9e3779b9u : seed) {}

void Oscillator::setPulseWidth(float width) {
    m_pulseWidth = std::clamp(width, 0.05f, 0.95f);
}

float Oscillator::noise() {
    // xorshift32: cheap, and unrelated to the game's random generator, whose sequence must not
    // depend on which sounds happened to be made.
    m_noiseState ^= m_noiseState << 13;
    m_noiseState ^= m_noiseState >> 17;
    m_noiseState ^= m_noiseState << 5;
    return static_cast<float>(m_noiseState) * (2.0f / 4294967295.0f) - 1.0f;
}

float Oscillator::step(float frequency) const {
    return std::clamp(frequency * m_inverseRate, 0.0f, 0.5f);
}

inline float Oscillator::advance(float step) {
    float out = 0.0f;
    switch (m_waveform) {
    case Waveform::Sine:
        out = fastSine(m_phase);
        break;
    case Waveform::Square: {
        out = m_phase < m_pulseWidth ? 1.0f : -1.0f;
        out += polyBlep(m_phase, step);
        float falling = m_phase - m_pulseWidth;
        if (falling < 0.0f) {
            falling += 1.0f;
        }
        out -= polyBlep(falling, step);
        break;
    }
    case Waveform::Saw:
        out = 2.0f * m_phase - 1.0f - polyBlep(m_phase, step);
        break;
    case Waveform::Triangle:
        out = 4.0f * std::abs(m_phase - 0.5f) - 1.0f;
        break;
    case Waveform::Noise:
        out = noise();
        break;
    }
    m_phase += step;
    if (m_phase >= 1.0f) {
        m_phase -= 1.0f;
    }
    return out;
}

float Oscillator::next(float frequency) {
    return advance(step(frequency));
}

void Oscillator::generate(std::span<float> out, float frequency) {
    const float increment = step(frequency);
    for (float& sample : out) {
        sample = advance(increment);
    }
}

} // namespace ka::content
