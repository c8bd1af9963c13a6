/*
 * Checks how audio clips are made from float samples, 16-bit samples or silence, and what they
 * report about themselves. Unusable input must give a null clip and an error naming the clip and
 * the reason. A parameterized test runs the rejected inputs for fromFloat from a table, matching
 * the exact message for each.
 */
#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

TEST(AudioClipTest, DescribesItsSamples) {
    // Samples of both channels share one vector, so 88200 values make 44100 stereo frames, which
    // is 1 s at 44100 Hz.
    const AudioClipPtr clip = AudioClip::fromFloat("tone", 2, 44100, std::vector<float>(44100 * 2, 0.25f));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->frames(), 44100u);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_FLOAT_EQ(clip->sample(100, 1), 0.25f);
}

TEST(AudioClipTest, SilenceHasItsLengthAndNothingElse) {
    // The length is given in frames: 24000 / 48000 Hz is 0.5 s, and 23999 is the last valid frame.
    const AudioClipPtr clip = AudioClip::silence("quiet", 2, 48000, 24000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "quiet");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FLOAT_EQ(clip->sample(23999, 1), 0.0f);
    LogCapture log;
    EXPECT_EQ(AudioClip::silence("none", 1, 48000, 0), nullptr);
    EXPECT_EQ(AudioClip::silence("surround", 6, 48000, 10), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Audio clip 'none' not made: no samples"));
    EXPECT_TRUE(log.contains(
        LogLevel::Error, "Audio clip 'surround' not made: 6 channels (only mono and stereo are supported)"));
}

// Scaling by 32768 maps 16384 to 0.5 and -32768 to exactly -1. The largest positive value, 32767,
// lands just below 1, hence the tolerance.
TEST(AudioClipTest, ConvertsSixteenBitSamplesToUnitRange) {
    const std::vector<std::int16_t> pcm{0, 16384, -32768, 32767};
    const AudioClipPtr clip = AudioClip::fromPcm16("pcm", 1, 48000, pcm);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->sample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(clip->sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->sample(2, 0), -1.0f);
    EXPECT_NEAR(clip->sample(3, 0), 1.0f, 1e-4f);
}

struct BadClip {
    const char* what;
    int channels;
    int frequency;
    std::vector<float> samples;
    const char* message;
    // GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of
    // the struct.
    friend void PrintTo(const BadClip& c, std::ostream* out) { *out << c.what; }
};

class AudioClipRejects : public ::testing::TestWithParam<BadClip> {};

TEST_P(AudioClipRejects, UnusableInputWithAClearError) {
    const BadClip& bad = GetParam();
    LogCapture log;
    EXPECT_EQ(AudioClip::fromFloat("bad", bad.channels, bad.frequency, bad.samples), nullptr);
    // On a mismatch, the first captured line is shown so the actual message can be compared.
    EXPECT_TRUE(log.contains(LogLevel::Error, bad.message))
        << (log.lines().empty() ? "" : log.lines()[0].message);
}

// Each row breaks one rule, so the expected message is unambiguous. The 12 samples of "surround"
// are two whole 6-channel frames, leaving the channel count as the fault, while 3 samples cannot
// fill 2-channel frames. The bad value in "nan" comes second, so checking just the first sample is
// not enough.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioClipRejects,
    ::testing::Values(
        BadClip{"surround", 6, 48000, std::vector<float>(12, 0.0f),
                "Audio clip 'bad' not made: 6 channels (only mono and stereo are supported)"},
        BadClip{"odd rate", 1, 22050, std::vector<float>(10, 0.0f),
                "Audio clip 'bad' not made: a rate of 22050 Hz (only 44100 and 48000 are supported)"},
        BadClip{"empty", 1, 48000, {}, "Audio clip 'bad' not made: no samples"},
        BadClip{"half frame", 2, 48000, std::vector<float>(3, 0.0f),
                "Audio clip 'bad' not made: 3 samples, which is not a whole number of 2-channel frames"},
        BadClip{"nan",
                1,
                48000,
                {0.0f, std::numeric_limits<float>::quiet_NaN()},
                "Audio clip 'bad' not made: a sample that is not a finite number"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Spaces are not allowed in test names; "odd rate" becomes "oddrate".
        std::erase(name, ' ');
        return name;
    });
