/*
 * Synthesizes drum hits sample by sample and adds them to what the buffer already holds.
 * Oscillators and filters are local to each call, so one hit leaves no state behind for the next.
 * Every loop runs for a fixed time of at most kLength, which lets a caller size a buffer for a
 * single hit in advance.
 */
#include "content/sounds/DrumKit.h"

#include "content/sounds/OnePoleFilter.h"
#include "content/sounds/Oscillator.h"
#include "content/sounds/SampleBuffer.h"

#include <cmath>

namespace ka::content {
namespace {

constexpr int kRate = SampleBuffer::kSampleRate;

// The multiplication spreads neighbouring frames over distant seeds, and the set low bit keeps the
// seed from being zero: frame 0 gives 1.
std::uint32_t seedFor(std::size_t frame) {
    return static_cast<std::uint32_t>(frame * 2654435761u) | 1u;
}

// A per-sample factor that makes a level fall as exp(-rate * t): a multiply per sample, not an exp.
float decayFactor(float rate) {
    return std::exp(-rate / SampleBuffer::rate());
}

} // namespace

void DrumKit::kick(SampleBuffer& out, std::size_t frame, float velocity) {
    Oscillator body(Waveform::Sine, kRate);
    Oscillator click(Waveform::Noise, kRate, seedFor(frame));
    OnePoleFilter clickTone(OnePoleFilter::Mode::LowPass, 3000.0f, kRate);
    const auto length = static_cast<std::size_t>(kLength * SampleBuffer::rate());
    const float bodyFall = decayFactor(9.0f);
    const float pitchFall = decayFactor(30.0f);
    // The click is a knock at the very start: e^(-400 * 0.01) leaves about 2% of it after 10 ms.
    const float clickFall = decayFactor(400.0f);
    float bodyLevel = velocity * 0.9f;
    float clickLevel = velocity * 0.9f * 0.6f;
    // The pitch starts at 55 + 110 = 165 Hz and settles towards 55 Hz; after 0.1 s the sweep is
    // down to about 5 Hz.
    float sweep = 110.0f;
    for (std::size_t i = 0; i < length; ++i) {
        // The pitch drop from a knock to a boom is what makes it a kick rather than a tom.
        float s = body.next(55.0f + sweep) * bodyLevel;
        s += clickTone.process(click.next(0.0f)) * clickLevel;
        out.add(frame + i, s);
        bodyLevel *= bodyFall;
        clickLevel *= clickFall;
        sweep *= pitchFall;
    }
}

void DrumKit::snare(SampleBuffer& out, std::size_t frame, float velocity) {
    Oscillator tone(Waveform::Triangle, kRate);
    Oscillator noise(Waveform::Noise, kRate, seedFor(frame) ^ 0x51u);
    OnePoleFilter highPass(OnePoleFilter::Mode::HighPass, 1200.0f, kRate);
    OnePoleFilter lowPass(OnePoleFilter::Mode::LowPass, 9000.0f, kRate);
    const auto length = static_cast<std::size_t>(0.25f * SampleBuffer::rate());
    const float toneFall = decayFactor(30.0f);
    const float noiseFall = decayFactor(18.0f);
    float toneLevel = velocity * 0.6f * 0.5f;
    float noiseLevel = velocity * 0.6f * 0.8f;
    for (std::size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / SampleBuffer::rate();
        // Glides from 185 Hz down to 175 Hz over the quarter second.
        float s = tone.next(185.0f - 40.0f * t) * toneLevel;
        s += lowPass.process(highPass.process(noise.next(0.0f))) * noiseLevel;
        out.add(frame + i, s, -0.05f);
        toneLevel *= toneFall;
        noiseLevel *= noiseFall;
    }
}

void DrumKit::hat(SampleBuffer& out, std::size_t frame, float velocity, bool open, float pan) {
    Oscillator noise(Waveform::Noise, kRate, seedFor(frame) ^ 0xa5u);
    OnePoleFilter highPass(OnePoleFilter::Mode::HighPass, 6500.0f, kRate);
    // A second pass at the same cutoff doubles the slope, which one pole alone leaves gentle.
    OnePoleFilter highPass2(OnePoleFilter::Mode::HighPass, 6500.0f, kRate);
    OnePoleFilter air(OnePoleFilter::Mode::LowPass, 10000.0f, kRate);
    // Either hat is below 2% of its first level when its loop ends: e^-4.2 when open, e^-5.4 when
    // closed.
    const float fall = decayFactor(open ? 14.0f : 90.0f);
    const auto length = static_cast<std::size_t>((open ? 0.3f : 0.06f) * SampleBuffer::rate());
    float level = velocity * 0.35f;
    for (std::size_t i = 0; i < length; ++i) {
        out.add(frame + i, air.process(highPass2.process(highPass.process(noise.next(0.0f)))) * level, pan);
        level *= fall;
    }
}

} // namespace ka::content
