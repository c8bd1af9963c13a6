/*
 * Synthesizes each sound effect from oscillators, filters, envelopes and notes, with no recorded
 * audio. Each method sizes a mono buffer from its length constant, adds its layers sample by
 * sample or note by note, and hands the buffer to finish(), which fades, scales and converts it.
 * Levels inside a method therefore only set the balance between layers; the peak passed to
 * finish() sets the final level. Oscillators and filters carry state from one sample to the next,
 * so the loops must run in frame order. Noise uses fixed seeds, which makes every run produce the
 * same clip.
 */
#include "content/sounds/SoundEffects.h"

#include "content/sounds/Echo.h"
#include "content/sounds/Envelope.h"
#include "content/sounds/Instrument.h"
#include "content/sounds/NoteNames.h"
#include "content/sounds/OnePoleFilter.h"
#include "content/sounds/Oscillator.h"
#include "content/sounds/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ka::content {
namespace {

constexpr int kRate = SampleBuffer::kSampleRate;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A mono buffer of `seconds`, and the time of each of its frames.
SampleBuffer buffer(float seconds) {
    return SampleBuffer(1, SampleBuffer::frameAt(seconds));
}

float timeOf(std::size_t frame) {
    return static_cast<float>(frame) / SampleBuffer::rate();
}

// A fade over the last `seconds` so that no clip ends on a step.
void fadeOut(SampleBuffer& out, float seconds) {
    const std::size_t frames = SampleBuffer::frameAt(seconds);
    const std::size_t total = out.frames();
    for (std::size_t i = 0; i < frames && i < total; ++i) {
        // Counts back from the end, so the very last sample is multiplied by 0 and earlier ones by
        // steadily more.
        out.sample(total - 1 - i, 0) *= static_cast<float>(i) / static_cast<float>(frames);
    }
}

engine::AudioClipPtr finish(SampleBuffer out, const char* name, float peak) {
    // The fade comes before the scaling, so the peak is measured on what will really be heard. It
    // covers 441 frames.
    fadeOut(out, 0.01f);
    out.normalize(peak);
    return std::move(out).toClip(name);
}

// A struck bell: inharmonic sine partials, the higher ones dying sooner.
void bell(SampleBuffer& out, std::size_t frame, float frequency, float level, float decay) {
    static constexpr float kRatios[] = {1.0f, 2.0f, 2.76f, 5.4f};
    static constexpr float kLevels[] = {1.0f, 0.5f, 0.35f, 0.15f};
    for (std::size_t p = 0; p < std::size(kRatios); ++p) {
        // Partial p fades p + 1 times as fast as the first. With a decay of 0.35 the first falls
        // by a factor of e in 0.35 seconds, the fourth in about 0.09.
        const float rate = (1.0f + static_cast<float>(p)) / decay;
        // Rendered until it has fallen 80 dB, which is silence next to everything else.
        const std::size_t available = out.frames() > frame ? out.frames() - frame : 0;
        const std::size_t length = std::min(SampleBuffer::frameAt(9.2f / rate), available);
        // Multiplying by this constant once per sample traces an exponential decay without calling
        // std::exp each time.
        const float fall = std::exp(-rate / SampleBuffer::rate());
        Oscillator partial(Waveform::Sine, kRate);
        float amplitude = kLevels[p] * level;
        for (std::size_t i = 0; i < length; ++i) {
            // Ramps the level up over the first half millisecond, about 22 frames, to soften the
            // onset.
            const float strike = std::min(1.0f, timeOf(i) * 2000.0f);
            out.add(frame + i, partial.next(frequency * kRatios[p]) * amplitude * strike);
            amplitude *= fall;
        }
    }
}

} // namespace

engine::AudioClipPtr SoundEffects::hit() {
    SampleBuffer out = buffer(kHitSeconds);
    Oscillator body(Waveform::Sine, kRate);
    // The pitch starts at 320 Hz and drops by 400 Hz per second; the oscillator clamps a negative
    // frequency to zero.
    Oscillator smack(Waveform::Triangle, kRate);
    Oscillator crack(Waveform::Noise, kRate, 0x4b1du);
    // The two crack filters in series keep mainly the noise between about 1500 and 9000 Hz.
    OnePoleFilter crackHigh(OnePoleFilter::Mode::HighPass, 1500.0f, kRate);
    OnePoleFilter crackLow(OnePoleFilter::Mode::LowPass, 9000.0f, kRate);
    OnePoleFilter smackLow(OnePoleFilter::Mode::LowPass, 2000.0f, kRate);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = timeOf(i);
        // The thud: a low sine falling in pitch, the weight of the blow.
        float s = body.next(60.0f + 120.0f * std::exp(-t * 20.0f)) * std::exp(-t * 12.0f);
        // The smack: a mid knock, which is what a phone's small speaker actually plays of a thud.
        s += smackLow.process(smack.next(320.0f - 400.0f * t)) * std::exp(-t * 28.0f) * 0.9f;
        // The crack: a burst of bright noise in the first few milliseconds.
        s += crackLow.process(crackHigh.process(crack.next(0.0f))) * std::exp(-t * 55.0f) * 1.6f;
        // All three layers share a quarter-millisecond ramp, short enough to keep the blow sharp.
        out.add(i, s * std::min(1.0f, t * 4000.0f));
    }
    return finish(std::move(out), "hit", 0.95f);
}

engine::AudioClipPtr SoundEffects::swing() {
    constexpr float kLength = kSwingSeconds;
    SampleBuffer out = buffer(kLength);
    Oscillator noise(Waveform::Noise, kRate, 0x5717u);
    // Two equal low-passes in a row double the slope to 12 dB per octave. Each needs its own
    // object because each holds its own state.
    OnePoleFilter low(OnePoleFilter::Mode::LowPass, 400.0f, kRate);
    OnePoleFilter low2(OnePoleFilter::Mode::LowPass, 400.0f, kRate);
    OnePoleFilter high(OnePoleFilter::Mode::HighPass, 250.0f, kRate);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        // Here t is the fraction of the clip, not seconds. The power of 0.7 below moves the
        // sweep's peak forward: 0.37 to the power 0.7 is about 0.5, so it comes some 37% of the
        // way in.
        const float t = timeOf(i) / kLength;
        // The filter opens as the weapon passes closest and shuts as it leaves: a Doppler-like sweep.
        const float sweep = std::sin(std::numbers::pi_v<float> * std::pow(t, 0.7f));
        // Setting a cutoff costs an exponential, so it is done every 16 frames, about 0.36
        // milliseconds, too short a step to matter to the sweep. Both filters must move together.
        if (i % 16 == 0) {
            low.setCutoff(350.0f + 3200.0f * sweep * sweep);
            low2.setCutoff(350.0f + 3200.0f * sweep * sweep);
        }
        const float s = high.process(low2.process(low.process(noise.next(0.0f))));
        // t stays below 1, so sweep is never negative here; a negative base with a fractional
        // power would give NaN. The loudness follows the same curve as the brightness.
        out.add(i, s * std::pow(sweep, 1.5f));
    }
    return finish(std::move(out), "swing", 0.8f);
}

engine::AudioClipPtr SoundEffects::spin() {
    constexpr float kLength = kSpinSeconds;
    constexpr float kTurns = 3.0f;
    SampleBuffer out = buffer(kLength);
    Oscillator noise(Waveform::Noise, kRate, 0x5915u);
    Oscillator hum(Waveform::Triangle, kRate);
    OnePoleFilter low(OnePoleFilter::Mode::LowPass, 400.0f, kRate);
    OnePoleFilter low2(OnePoleFilter::Mode::LowPass, 400.0f, kRate);
    OnePoleFilter high(OnePoleFilter::Mode::HighPass, 300.0f, kRate);
    const Envelope shape{0.04f, 0.0f, 1.0f, 0.3f};
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float seconds = timeOf(i);
        const float t = seconds / kLength;
        // Each turn brings the weapon past the ear once: the filter opens and shuts per turn.
        const float pass = std::sin(std::numbers::pi_v<float> * std::fmod(t * kTurns, 1.0f));
        // The cutoff runs between 400 and 4000 Hz. With three turns, halfway through the clip is
        // 1.5 turns, so pass is at its peak of 1.
        if (i % 16 == 0) {
            low.setCutoff(400.0f + 3600.0f * pass * pass);
            low2.setCutoff(400.0f + 3600.0f * pass * pass);
        }
        // The 0.3 keeps some noise sounding between passes, where pass falls to zero. Noise
        // ignores the frequency argument, hence the 0.
        const float whoosh = high.process(low2.process(low.process(noise.next(0.0f)))) * (0.3f + pass * pass);
        // The hum climbs one octave over the clip, from 110 to 220 Hz.
        const float rise = hum.next(110.0f * std::exp2(t)) * 0.12f;
        // The note is let go 0.3 seconds before the end, the same figure as the envelope's last
        // value; change the two together.
        out.add(i, (whoosh + rise) * shape.level(seconds, kLength - 0.3f));
    }
    return finish(std::move(out), "spin", 0.8f);
}

engine::AudioClipPtr SoundEffects::fly() {
    constexpr float kLength = kFlySeconds;
    SampleBuffer out = buffer(kLength);
    Oscillator whistle(Waveform::Sine, kRate);
    Oscillator breath(Waveform::Noise, kRate, 0xf1u);
    OnePoleFilter breathTone(OnePoleFilter::Mode::HighPass, 3000.0f, kRate);
    const Envelope shape{0.05f, 0.0f, 1.0f, 0.25f};
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = timeOf(i);
        // An exponential glide sounds like an even rise in pitch.
        const float vibrato = 1.0f + 0.012f * std::sin(kTwoPi * 7.0f * t);
        // Two octaves over the clip: 520 Hz at the start, 1040 halfway and 2080 at the end, with
        // the vibrato moving it by 1.2% either way.
        const float frequency = 520.0f * std::exp2(2.0f * t / kLength) * vibrato;
        float s = whistle.next(frequency) + 0.15f * breathTone.process(breath.next(0.0f));
        out.add(i, s * shape.level(t, kLength - 0.25f));
    }
    return finish(std::move(out), "fly", 0.7f);
}

engine::AudioClipPtr SoundEffects::stun() {
    constexpr float kLength = kStunSeconds;
    SampleBuffer out = buffer(kLength);
    // Chimes circling round the head: a little falling-and-rising figure.
    static constexpr const char* kChimes[] = {"E6", "B6", "G6", "B6", "E6", "G6"};
    for (std::size_t n = 0; n < std::size(kChimes); ++n) {
        // Chimes start 0.13 seconds apart, the last at 0.65, and ring over one another. The note
        // name is dereferenced unchecked, so each entry must be one that NoteNames::midi accepts.
        bell(out, SampleBuffer::frameAt(0.13f * static_cast<float>(n)),
             NoteNames::frequency(static_cast<float>(*NoteNames::midi(kChimes[n]))), 0.35f, 0.35f);
    }
    // The tweeting: a high whistle warbling quickly in pitch and pulsing in level.
    Oscillator tweet(Waveform::Sine, kRate);
    const Envelope shape{0.08f, 0.0f, 1.0f, 0.4f};
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = timeOf(i);
        // The pitch swings between 2100 and 3100 Hz eleven times a second, twice for each pulse of
        // chirp. Squaring chirp below narrows the pulses.
        const float warble = std::sin(kTwoPi * 11.0f * t);
        const float chirp = 0.5f + 0.5f * std::sin(kTwoPi * 5.5f * t);
        out.add(i, tweet.next(2600.0f + 500.0f * warble) * chirp * chirp * 0.25f *
                       shape.level(t, kLength - 0.4f));
    }
    // A short echo makes it swim.
    Echo echo(0.09f, 0.35f, kRate);
    // A second pass over the finished mix, so chimes and whistle both echo. The echo is fed each
    // sample before its own output is added there.
    for (std::size_t i = 0; i < out.frames(); ++i) {
        out.sample(i, 0) += 0.4f * echo.process(out.sample(i, 0));
    }
    return finish(std::move(out), "stun", 0.7f);
}

engine::AudioClipPtr SoundEffects::click() {
    SampleBuffer out = buffer(kClickSeconds);
    Oscillator tone(Waveform::Square, kRate);
    Oscillator tick(Waveform::Noise, kRate, 0xc11cu);
    OnePoleFilter soft(OnePoleFilter::Mode::LowPass, 5000.0f, kRate);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const float t = timeOf(i);
        // The tone falls by a factor of e in about 8 milliseconds and the noise in about 1, so the
        // noise only marks the onset.
        const float s = tone.next(1700.0f) * std::exp(-t * 120.0f) + tick.next(0.0f) * std::exp(-t * 900.0f);
        out.add(i, soft.process(s));
    }
    return finish(std::move(out), "click", 0.6f);
}

engine::AudioClipPtr SoundEffects::coin() {
    SampleBuffer out = buffer(kCoinSeconds);
    const Instrument chime{.waveform = Waveform::Square,
                           .pulseWidth = 0.5f,
                           .envelope = {0.002f, 0.3f, 0.0f, 0.05f},
                           .cutoff = 6000.0f,
                           .gain = 0.5f};
    chime.play(out, 0, static_cast<float>(*NoteNames::midi("B5")), 0.07f);
    // The second note starts exactly when the first is let go, at 0.07 seconds, and lies five
    // semitones higher.
    chime.play(out, SampleBuffer::frameAt(0.07f), static_cast<float>(*NoteNames::midi("E6")), 0.3f);
    return finish(std::move(out), "coin", 0.6f);
}

engine::AudioClipPtr SoundEffects::levelUp() {
    constexpr float kStep = 0.09f;
    SampleBuffer out = buffer(kLevelUpSeconds);
    const Instrument voice{.waveform = Waveform::Triangle,
                           .envelope = {0.004f, 0.25f, 0.5f, 0.25f},
                           .cutoff = 5000.0f,
                           .vibratoDepth = 0.1f,
                           .vibratoRate = 6.0f,
                           .gain = 0.5f};
    static constexpr const char* kClimb[] = {"C5", "E5", "G5", "C6"};
    for (std::size_t n = 0; n < std::size(kClimb); ++n) {
        // The first three notes are held for one step each, so each ends as the next begins; the
        // last, starting at 0.27 seconds, is held for 0.55.
        const float held = n + 1 == std::size(kClimb) ? 0.55f : kStep;
        voice.play(out, SampleBuffer::frameAt(kStep * static_cast<float>(n)),
                   static_cast<float>(*NoteNames::midi(kClimb[n])), held);
    }
    // The top note gets a chord under it and a sparkle of chime.
    for (const char* note : {"E5", "G5"}) {
        voice.play(out, SampleBuffer::frameAt(kStep * 3.0f), static_cast<float>(*NoteNames::midi(note)),
                   0.55f, 0.6f);
    }
    // MIDI note 96 is C7, an octave above the C6 that the climb ends on, and starts with it.
    bell(out, SampleBuffer::frameAt(kStep * 3.0f), NoteNames::frequency(96.0f), 0.2f, 0.5f);
    Echo echo(0.12f, 0.3f, kRate);
    // Runs after every note and the bell are in the buffer, so the echo repeats the whole figure.
    for (std::size_t i = 0; i < out.frames(); ++i) {
        out.sample(i, 0) += 0.3f * echo.process(out.sample(i, 0));
    }
    return finish(std::move(out), "levelup", 0.7f);
}

} // namespace ka::content
