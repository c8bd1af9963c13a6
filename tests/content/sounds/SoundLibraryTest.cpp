#include "content/sounds/SoundLibrary.h"

#include "content/sounds/MusicRenderer.h"
#include "content/sounds/MusicTracks.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace ka::content;

namespace {

// PrintTo is found by GoogleTest when it reports a parameter, so a failure shows the clip's name
// instead of raw bytes.
struct ExpectedClip {
    const char* name;
    float seconds;
    int channels;
    friend void PrintTo(const ExpectedClip& c, std::ostream* out) { *out << c.name; }
};

// Root-mean-square of the mono mix of `clip`, after `filter` (applied to the mono signal).
template <typename Filter>
double rms(const engine::AudioClip& clip, Filter filter) {
    // Dividing each channel's sample by the channel count keeps the mix in the range of one
    // channel: 0.5 left and 0.3 right give 0.4.
    const int channels = clip.channels();
    std::vector<double> mono(clip.frames());
    for (std::size_t f = 0; f < mono.size(); ++f) {
        for (int c = 0; c < channels; ++c) {
            mono[f] += clip.sample(f, c) / channels;
        }
    }
    const std::vector<double> filtered = filter(mono);
    double sum = 0.0;
    for (double s : filtered) {
        sum += s * s;
    }
    // The divisor is the filtered size, not the clip's, because the band filters may return fewer
    // samples than they get. An empty result would divide zero by zero.
    return std::sqrt(sum / static_cast<double>(filtered.size()));
}

std::vector<double> unfiltered(const std::vector<double>& x) {
    return x;
}

// Averages of 2 ms blocks: what is left is below about 400 Hz (kick and bass).
std::vector<double> lowBand(const std::vector<double>& x) {
    // 88 samples at 44100 Hz last 1.995 ms.
    constexpr std::size_t kBlock = 88;
    std::vector<double> out;
    // Samples after the last full block are dropped: 200 samples give two blocks, 176 samples. The
    // test adds to b instead of subtracting from the size, which would wrap round for a signal
    // shorter than one block.
    for (std::size_t b = 0; b + kBlock <= x.size(); b += kBlock) {
        double mean = 0.0;
        for (std::size_t i = b; i < b + kBlock; ++i) {
            mean += x[i] / kBlock;
        }
        // The mean is repeated for the whole block, so the output keeps its time scale and its RMS
        // compares directly with that of the unfiltered signal.
        out.insert(out.end(), kBlock, mean);
    }
    return out;
}

// The fourth difference: gain 16 sin^4(pi f / fs), under 0.001 below 1 kHz and above 1 past 9 kHz,
// so what is left is the treble (hats, cymbal-like noise, bright harmonics).
std::vector<double> highBand(const std::vector<double>& x) {
    std::vector<double> out;
    // Two neighbours are needed on both sides, so the output is four samples shorter. A constant
    // signal cancels, as 1 - 4 + 6 - 4 + 1 = 0, while one that alternates between 1 and -1 comes
    // out 16 times as large.
    for (std::size_t i = 2; i + 2 < x.size(); ++i) {
        out.push_back(x[i - 2] - 4 * x[i - 1] + 6 * x[i] - 4 * x[i + 1] + x[i + 2]);
    }
    return out;
}

class SoundLibraryClip : public ::testing::TestWithParam<ExpectedClip> {};

TEST_P(SoundLibraryClip, HasItsLengthIsAudibleAndNeverClips) {
    const ExpectedClip& expected = GetParam();
    // The capture must exist before the clip is requested, or an error logged while making it
    // would be missed.
    engine::LogCapture log;
    const engine::AudioClipPtr clip = SoundLibrary::clip(expected.name);
    ASSERT_NE(clip, nullptr);
    // GoogleTest evaluates the streamed message only when the check fails, and then there is a
    // first line to read.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].message;
    EXPECT_EQ(clip->name(), expected.name);
    EXPECT_EQ(clip->channels(), expected.channels);
    EXPECT_NEAR(clip->length(), expected.seconds, 0.001f);
    const auto samples = clip->samples();
    // max compares by absolute value but returns the sample itself, which may be negative; the
    // next line therefore takes the absolute value again.
    const float peak = std::ranges::max(samples, {}, [](float s) { return std::abs(s); });
    EXPECT_LE(std::abs(peak), 1.0f);
    EXPECT_GT(rms(*clip, unfiltered), 0.05) << "not silent";
}

// What a run that never plays a sound gets instead: silence of exactly the sound's shape, so that
// playback ends when it would have; switched back, the library hands out the real sound again.
TEST_P(SoundLibraryClip, HasASilentStandInOfTheSameShape) {
    const char* name = GetParam().name;
    SoundLibrary::setSynthesizes(false);
    const engine::AudioClipPtr standIn = SoundLibrary::clip(name);
    // Switched back before the first ASSERT, which would leave the test early and keep the library
    // silent for the tests that follow.
    SoundLibrary::setSynthesizes(true);
    const engine::AudioClipPtr clip = SoundLibrary::clip(name);
    ASSERT_NE(standIn, nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(standIn, clip);
    EXPECT_EQ(standIn->name(), clip->name());
    EXPECT_EQ(standIn->channels(), clip->channels());
    EXPECT_EQ(standIn->frequency(), clip->frequency());
    EXPECT_EQ(standIn->frames(), clip->frames());
    EXPECT_TRUE(std::ranges::all_of(standIn->samples(), [](float s) { return s == 0.0f; }));
}

INSTANTIATE_TEST_SUITE_P(
    SoundLibrary, SoundLibraryClip,
    ::testing::Values(ExpectedClip{"hit", 0.4f, 1}, ExpectedClip{"swing", 0.35f, 1},
                      ExpectedClip{"fly", 0.9f, 1}, ExpectedClip{"stun", 1.2f, 1},
                      ExpectedClip{"click", 0.06f, 1}, ExpectedClip{"coin", 0.45f, 1},
                      ExpectedClip{"levelup", 1.1f, 1}, ExpectedClip{"spin", 1.1f, 1},
                      ExpectedClip{"music_lobby", MusicRenderer::loopSeconds(MusicTracks::lobby()), 2},
                      ExpectedClip{"music_battle", MusicRenderer::loopSeconds(MusicTracks::battle()), 2},
                      ExpectedClip{"music_showdown", MusicRenderer::loopSeconds(MusicTracks::showdown()), 2}),
    [](const auto& info) { return std::string(info.param.name); });

class SoundLibraryMusic : public ::testing::TestWithParam<const char*> {};

// Both bands are divided by the level of the whole clip, so the limits don't depend on how loud
// the track is. The treble ratio is not a share of the whole, since highBand amplifies the highest
// frequencies by up to 16.
TEST_P(SoundLibraryMusic, IsALoopOfTwentyToFortySecondsWithBassAndTreble) {
    const engine::AudioClipPtr clip = SoundLibrary::clip(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), 20.0f);
    EXPECT_LE(clip->length(), 40.0f);
    const double all = rms(*clip, unfiltered);
    EXPECT_GT(rms(*clip, lowBand) / all, 0.4) << "kick and bass carry the low end";
    EXPECT_GT(rms(*clip, highBand) / all, 0.3) << "hats and bright voices carry the top";
}

INSTANTIATE_TEST_SUITE_P(SoundLibrary, SoundLibraryMusic,
                         ::testing::Values("music_lobby", "music_battle", "music_showdown"));

// AudioClipPtr values are compared as pointers, so equality means the same object, not merely
// equal samples. The playlist has to hold the shared clips too, in the order of musicNames.
TEST(SoundLibraryTest, MakesEachClipOnceAndSharesIt) {
    EXPECT_EQ(SoundLibrary::clip("click"), SoundLibrary::clip("click"));
    const std::vector<engine::AudioClipPtr> playlist = SoundLibrary::music();
    ASSERT_EQ(playlist.size(), SoundLibrary::musicNames().size());
    EXPECT_EQ(playlist[0], SoundLibrary::clip(SoundLibrary::musicNames()[0]));
}

// A failed lookup returns null and also logs the name that was asked for, so both are checked.
TEST(SoundLibraryTest, UnknownNameIsAnError) {
    engine::LogCapture log;
    EXPECT_EQ(SoundLibrary::clip("boing"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No sound called 'boing'"));
}

TEST(SoundLibraryTest, WritesEverySoundAsAWavFile) {
    const auto folder = std::filesystem::temp_directory_path() / "knockabout-sounds-test";
    std::filesystem::create_directories(folder);
    // Writing has to succeed before the files are read back; otherwise the loop would report a
    // missing file instead of the cause.
    ASSERT_TRUE(SoundLibrary::writeAll(folder));
    for (const auto names : {SoundLibrary::effectNames(), SoundLibrary::musicNames()}) {
        for (std::string_view name : names) {
            const engine::AudioClipPtr clip = SoundLibrary::clip(name);
            std::ifstream file(folder / (std::string(name) + ".wav"), std::ios::binary);
            ASSERT_TRUE(file) << name;
            char header[44] = {};
            file.read(header, sizeof header);
            // Reads a little-endian number by starting at its last byte and shifting down to the
            // first. The bytes 44 AC 00 00 give 0x0000AC44, which is 44100. The cast to unsigned
            // char matters where char is signed: AC would otherwise be extended to a negative
            // value and spoil the upper bits.
            auto le = [&](int at, int bytes) {
                std::uint32_t value = 0;
                for (int i = bytes - 1; i >= 0; --i) {
                    value = value << 8 | static_cast<unsigned char>(header[at + i]);
                }
                return value;
            };
            EXPECT_EQ(std::memcmp(header, "RIFF", 4), 0) << name;
            EXPECT_EQ(std::memcmp(header + 8, "WAVE", 4), 0) << name;
            EXPECT_EQ(le(22, 2), static_cast<std::uint32_t>(clip->channels())) << name;
            EXPECT_EQ(le(24, 4), 44100u) << name;
            // Samples are stored in 16 bits, so the data takes two bytes per frame and channel. A
            // mono clip of 2646 frames gives 5292 bytes of data and, with the 44-byte header, a
            // file of 5336.
            EXPECT_EQ(le(40, 4), clip->frames() * static_cast<std::uint32_t>(clip->channels()) * 2u) << name;
            EXPECT_EQ(std::filesystem::file_size(folder / (std::string(name) + ".wav")), 44u + le(40, 4))
                << name;
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
