/*
 * Tests the building blocks of the synthesizer one at a time: note and chord names, oscillators,
 * the one-pole filter and the envelope. Names are compared with known numbers, while the signal
 * parts are run sample by sample and judged by what can be measured, such as zero crossings, gain
 * or mean. Most signals use 441 Hz at 44100 samples a second, which makes a cycle exactly 100
 * samples long.
 */
#include "content/sounds/Envelope.h"
#include "content/sounds/NoteNames.h"
#include "content/sounds/OnePoleFilter.h"
#include "content/sounds/Oscillator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace ka::content;

namespace {

// An empty `midi` means that the name must be refused: it lacks an octave, uses a letter that is
// no note, or has characters left over.
struct NoteCase {
    const char* name;
    std::optional<int> midi;
    friend void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }
};

class SynthNoteNames : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SynthNoteNames, ReadsMidiNumbers) {
    EXPECT_EQ(NoteNames::midi(GetParam().name), GetParam().midi);
}

// C4 is 60 and an octave is 12 steps. The accidental is applied after the octave is counted, so it
// may cross into the next one: B3 is 59 and B#3 is 60, the same as C4, while Cb4 is 59.
INSTANTIATE_TEST_SUITE_P(Synth, SynthNoteNames,
                         ::testing::Values(NoteCase{"C4", 60}, NoteCase{"A4", 69}, NoteCase{"F#5", 78},
                                           NoteCase{"Bb3", 58}, NoteCase{"B#3", 60}, NoteCase{"Cb4", 59},
                                           NoteCase{"C", std::nullopt}, NoteCase{"H4", std::nullopt},
                                           NoteCase{"C#", std::nullopt}, NoteCase{"E45", std::nullopt}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest doesn't accept '#' in a test name, so F#5 becomes
                                 // Fs5.
                                 c = c == '#' ? 's' : c;
                             }
                             return name;
                         });

// The root is counted in semitones from C without an octave: F# is 6, and Bb is 11 - 1 = 10.
// Intervals are counted from the root, so a minor third is 3 and a major third 4. Note 57 lies 12
// semitones below 69, which halves 440 Hz to 220 Hz.
TEST(SynthTest, ReadsChordNames) {
    const std::optional<Chord> minor = NoteNames::chord("F#m");
    ASSERT_TRUE(minor);
    EXPECT_EQ(minor->root, 6);
    EXPECT_EQ(minor->intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(NoteNames::chord("Bb7")->intervals, (std::vector<int>{0, 4, 7, 10}));
    EXPECT_EQ(NoteNames::chord("Bb7")->root, 10);
    EXPECT_FALSE(NoteNames::chord("Cm9"));
    EXPECT_NEAR(NoteNames::frequency(69.0f), 440.0f, 1e-3f);
    EXPECT_NEAR(NoteNames::frequency(57.0f), 220.0f, 1e-3f);
}

struct OscillatorCase {
    const char* name;
    Waveform waveform;
    friend void PrintTo(const OscillatorCase& c, std::ostream* out) { *out << c.name; }
};

class SynthOscillator : public ::testing::TestWithParam<OscillatorCase> {};

TEST_P(SynthOscillator, StaysInRangeAndHoldsItsPitch) {
    Oscillator oscillator(GetParam().waveform);
    int crossings = 0;
    float previous = oscillator.next(441.0f);
    for (int i = 1; i < 44100; ++i) {
        const float s = oscillator.next(441.0f);
        ASSERT_LE(std::abs(s), 1.05f) << i; // band-limiting may overshoot an edge a little
        // Zero counts as positive, so a wave that lands exactly on zero is not counted twice on
        // its way through.
        crossings += (previous < 0.0f) != (s < 0.0f);
        previous = s;
    }
    // 44100 samples at 100 per cycle hold 441 cycles, hence 882 crossings. The margin of 2 allows
    // for crossings that fall on the first or last sample.
    EXPECT_NEAR(crossings, 882, 2) << "two zero crossings per cycle";
}

INSTANTIATE_TEST_SUITE_P(Synth, SynthOscillator,
                         ::testing::Values(OscillatorCase{"Sine", Waveform::Sine},
                                           OscillatorCase{"Square", Waveform::Square},
                                           OscillatorCase{"Saw", Waveform::Saw},
                                           OscillatorCase{"Triangle", Waveform::Triangle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first call must return the value at phase zero and advance afterwards: sample 0 is sin(0)
// and sample 25 is the peak. An oscillator that advanced first would be off by about 0.06 near
// zero, far more than the tolerance.
TEST(SynthTest, SineIsCloseToTheTrueSine) {
    Oscillator sine(Waveform::Sine);
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(sine.next(441.0f),
                    std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 100.0f), 0.002f);
    }
}

// Two generators with the same seed, 7, have to agree exactly sample by sample, so EQ is used and
// not NEAR. The mean shows that the noise adds no constant offset.
TEST(SynthTest, NoiseIsDeterministicAndCentred) {
    Oscillator a(Waveform::Noise, 44100, 7);
    Oscillator b(Waveform::Noise, 44100, 7);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float s = a.next(0.0f);
        ASSERT_EQ(s, b.next(0.0f));
        sum += s;
    }
    EXPECT_NEAR(sum / 10000.0, 0.0, 0.03);
}

// `tone` is the frequency of the test sine in Hz, and the measured gain must lie strictly between
// the two limits.
struct FilterCase {
    OnePoleFilter::Mode mode;
    float tone;
    float minGain;
    float maxGain;
    friend void PrintTo(const FilterCase& c, std::ostream* out) {
        *out << (c.mode == OnePoleFilter::Mode::LowPass ? "low-pass " : "high-pass ") << c.tone << " Hz";
    }
};

class SynthFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilter, PassesOneSideOfItsCutoff) {
    const FilterCase& c = GetParam();
    OnePoleFilter filter(c.mode, 1000.0f);
    double in = 0.0;
    double out = 0.0;
    for (int i = 0; i < 44100; ++i) {
        const float x =
            std::sin(2.0f * std::numbers::pi_v<float> * c.tone * static_cast<float>(i) / 44100.0f);
        const float y = filter.process(x);
        // The first tenth of a second is left out of both sums, so the filter's start from rest
        // doesn't distort the gain.
        if (i > 4410) { // past the filter's settling
            in += x * x;
            out += y * y;
        }
    }
    // Both sums cover the same samples, so their count cancels and the root of the ratio is the
    // ratio of the RMS levels. An ideal one-pole low-pass at 1000 Hz lets about 0.1 of a 10000 Hz
    // tone through, which is under the limit of 0.15.
    const double gain = std::sqrt(out / in);
    EXPECT_GT(gain, c.minGain);
    EXPECT_LT(gain, c.maxGain);
}

INSTANTIATE_TEST_SUITE_P(Synth, SynthFilter,
                         ::testing::Values(FilterCase{OnePoleFilter::Mode::LowPass, 50.0f, 0.95f, 1.01f},
                                           FilterCase{OnePoleFilter::Mode::LowPass, 10000.0f, 0.0f, 0.15f},
                                           FilterCase{OnePoleFilter::Mode::HighPass, 50.0f, 0.0f, 0.1f},
                                           FilterCase{OnePoleFilter::Mode::HighPass, 10000.0f, 0.9f, 1.01f}),
                         [](const auto& info) {
                             const bool low = info.param.mode == OnePoleFilter::Mode::LowPass;
                             // The cast to int keeps the decimal point out of the test name: 50
                             // gives LowPass50Hz.
                             return std::string(low ? "LowPass" : "HighPass") +
                                    std::to_string(static_cast<int>(info.param.tone)) + "Hz";
                         });

// The four values are attack, decay, sustain level and release, and level takes the time since the
// note began and how long it is held. Halfway through the attack the level is 0.5. One decay time
// after the peak, 1% of the drop from 1 to 0.5 is left, giving 0.505. Held for 1 s, the note is
// exactly zero at 1.2 s.
TEST(SynthTest, EnvelopeRisesDecaysHoldsAndFadesToZero) {
    const Envelope envelope{0.01f, 0.1f, 0.5f, 0.2f};
    EXPECT_EQ(envelope.level(-0.1f, 1.0f), 0.0f);
    EXPECT_NEAR(envelope.level(0.005f, 1.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(envelope.level(0.01f, 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(envelope.level(0.11f, 1.0f), 0.505f, 1e-3f) << "within 1% of the way to sustain";
    EXPECT_NEAR(envelope.level(0.9f, 1.0f), 0.5f, 1e-4f);
    // Halfway through the release a straight line would still be at 0.25, so this limit asks for a
    // fade that drops quickly at first.
    EXPECT_LT(envelope.level(1.1f, 1.0f), 0.1f);
    EXPECT_EQ(envelope.level(1.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(envelope.length(1.0f), 1.2f);
    // The note is let go at the end of its attack, at level 1. The release has to start from there
    // and not jump to the sustain level of 0.5.
    EXPECT_NEAR(envelope.level(0.0101f, 0.01f), 1.0f, 0.05f) << "a released note fades from where it was";
}

} // namespace
