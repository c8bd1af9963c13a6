#pragma once

namespace ka::content {

// The simplest useful filter: one pole, 6 dB per octave. Cheap enough to sweep its cutoff every
// sample, which is what whooshes and bass plucks need; chain two for a steeper slope.
class OnePoleFilter {
public:
    enum class Mode { LowPass, HighPass };

    // A filter at rest with its cutoff at `cutoff` Hz.
    OnePoleFilter(Mode mode, float cutoff, int sampleRate = 44100);

    // Moves the cutoff frequency (Hz, limited to below half the sample rate).
    void setCutoff(float cutoff);
    // Filters one sample.
    float process(float input) {
        m_state += m_coefficient * (input - m_state);
        return m_mode == Mode::LowPass ? m_state : input - m_state;
    }

private:
    Mode m_mode;
    float m_sampleRate;
    float m_coefficient = 1.0f;
    float m_state = 0.0f;
};

} // namespace ka::content
