#pragma once

#include <cstdint>
#include <span>

namespace ka::content {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One periodic (or noise) signal. Square and saw are band-limited with polyBLEP corrections, since
// naive edges alias audibly on the high notes of leads and whistles.
class Oscillator {
public:
    // An oscillator at phase 0; `seed` only matters to noise, which is deterministic so that every
    // run synthesizes the same sounds.
    explicit Oscillator(Waveform waveform, int sampleRate = 44100, std::uint32_t seed = 1);

    // The next sample, in [-1, 1], at `frequency` Hz; the frequency may change from sample to sample.
    float next(float frequency);
    // Fills `out` with the next samples at a steady `frequency`; the same as calling next() for each,
    // but without a call per sample, which is what dominates the cost of synthesizing music.
    void generate(std::span<float> out, float frequency);
    // Fraction of a square's period spent high, limited to [0.05, 0.95] (0.5: square, 0.25: nasal).
    void setPulseWidth(float width);
    // Moves the phase, in cycles [0, 1).
    void setPhase(float phase) { m_phase = phase; }

private:
    float noise();
    float step(float frequency) const;
    float advance(float step);

    Waveform m_waveform;
    float m_inverseRate;
    float m_phase = 0.0f;
    float m_pulseWidth = 0.5f;
    std::uint32_t m_noiseState;
};

} // namespace ka::content
