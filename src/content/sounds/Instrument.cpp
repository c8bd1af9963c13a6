/*
 * Renders one note and adds it to the buffer, working in short blocks. At the start of a block the
 * envelope level sets the filter cutoff, and the vibrato sets the pitch. The oscillators then fill
 * the block and are summed, and the sum goes through two low-pass filters and a level ramp.
 * Oscillators and filters live only for the call, so notes do not disturb each other.
 */
#include "content/sounds/Instrument.h"

#include "content/sounds/NoteNames.h"
#include "content/sounds/OnePoleFilter.h"
#include "content/sounds/SampleBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ka::content {
namespace {

// The envelope, filter and vibrato are worked out every this many samples (0.7 ms) and the level
// interpolated in between: smooth to the ear, and it keeps exp() out of the per-sample loop.
constexpr std::size_t kControlInterval = 32;

} // namespace

void Instrument::play(SampleBuffer& out, std::size_t frame, float midi, float held, float velocity,
                      float pan) const {
    const float rate = SampleBuffer::rate();
    // Compared before subtracting because the counts are unsigned: a note starting past the end
    // would wrap to a huge length. Here it gets 0 and the loop never runs.
    const std::size_t available = out.frames() > frame ? out.frames() - frame : 0;
    const std::size_t length = std::min(static_cast<std::size_t>(envelope.length(held) * rate), available);
    const float base = NoteNames::frequency(midi);
    // An octave is 1200 cents, so 12 cents multiply the frequency by 2^0.01, about 1.007.
    const float detune = std::exp2(detuneCents / 1200.0f);
    const auto seed = static_cast<std::uint32_t>(midi * 977.0f) + static_cast<std::uint32_t>(frame);

    Oscillator first(waveform, SampleBuffer::kSampleRate, seed);
    Oscillator second(waveform, SampleBuffer::kSampleRate, seed * 31u + 7u);
    Oscillator sine(Waveform::Sine, SampleBuffer::kSampleRate);
    first.setPulseWidth(pulseWidth);
    second.setPulseWidth(pulseWidth);
    second.setPhase(0.37f); // two oscillators in phase would only sound louder, not wider
    OnePoleFilter lowPass(OnePoleFilter::Mode::LowPass, cutoff, SampleBuffer::kSampleRate);
    OnePoleFilter lowPass2(OnePoleFilter::Mode::LowPass, cutoff, SampleBuffer::kSampleRate);

    const bool twoVoices = detuneCents != 0.0f;
    // Halving keeps the sum of two voices within the range of one.
    const float scale = gain * velocity * (twoVoices ? 0.5f : 1.0f);
    const float vibratoOmega = 2.0f * std::numbers::pi_v<float> * vibratoRate;
    std::array<float, kControlInterval> mainBlock{};
    std::array<float, kControlInterval> secondBlock{};
    float level = envelope.level(0.0f, held);
    for (std::size_t block = 0; block < length; block += kControlInterval) {
        const std::size_t end = std::min(block + kControlInterval, length);
        const float t = static_cast<float>(block) / rate;
        // Each ramp ends at the level where the next begins, so blocks join without a step. The
        // last block may be short (100 samples split into 32, 32, 32 and 4), hence the division by
        // its real size.
        const float nextLevel = envelope.level(static_cast<float>(end) / rate, held);
        const float slope = (nextLevel - level) / static_cast<float>(end - block);
        const float opened = cutoff + cutoffEnvelope * level;
        lowPass.setCutoff(opened);
        lowPass2.setCutoff(opened);
        float frequency = base;
        if (vibratoDepth > 0.0f) {
            const float depth = vibratoDepth * std::min(1.0f, t * 4.0f);
            // A depth of one semitone swings the frequency between about 0.944 and 1.059 times the
            // base.
            frequency *= std::exp2(depth * std::sin(vibratoOmega * t) / 12.0f);
        }
        const std::size_t count = end - block;
        const std::span<float> main(mainBlock.data(), count);
        first.generate(main, frequency);
        if (twoVoices) {
            second.generate(std::span(secondBlock.data(), count), frequency * detune);
            for (std::size_t i = 0; i < count; ++i) {
                main[i] += secondBlock[i];
            }
        }
        // The second voice is already summed into the block, so its scratch space is free for the
        // sine.
        if (sineLevel > 0.0f) {
            sine.generate(std::span(secondBlock.data(), count), frequency);
            for (std::size_t i = 0; i < count; ++i) {
                main[i] += sineLevel * secondBlock[i];
            }
        }
        for (float& s : main) {
            s = lowPass2.process(lowPass.process(s)) * level * scale;
            level += slope;
        }
        out.add(frame + block, main, pan);
        // Replaces the summed slopes with the exact level, so rounding cannot build up over a long
        // note.
        level = nextLevel;
    }
}

} // namespace ka::content
