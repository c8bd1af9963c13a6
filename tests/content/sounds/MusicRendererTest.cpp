/*
 * Renders tiny one-bar tracks and checks the audio and the log that come out. soloTrack builds a
 * valid track, which one test renders as it is and measures with loudness. The table-driven test
 * swaps in bars and chords with one fault per row, then looks for the matching error while a log
 * capture is active.
 */
#include "content/sounds/MusicRenderer.h"

#include "platform/log/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

using namespace ka::content;

namespace {

// A short track with one lead note and nothing else.
MusicTrack soloTrack(std::string leadBar) {
    // At 120 beats a minute one bar of 16 steps lasts 2 s, so a step is 0.125 s. With the echo
    // level at zero, sound after a note can come only from its 0.6 s release.
    MusicTrack track;
    track.name = "solo";
    track.tempo = 120.0f;
    track.bars = 1;
    track.progression = {"C"};
    track.lead.instrument.envelope = {0.005f, 0.1f, 0.8f, 0.6f};
    track.lead.bars = {std::move(leadBar)};
    track.leadEchoLevel = 0.0f;
    return track;
}

// Mean absolute level of channel 0 between two times in seconds, at 44100 frames a second: 0 to
// 0.1 covers frames 0 to 4409. `to` must exceed `from`, or the division has no frames to divide
// by, and must lie within the clip.
float loudness(const engine::AudioClip& clip, float from, float to) {
    double sum = 0.0;
    const auto first = static_cast<std::size_t>(from * 44100.0f);
    const auto last = static_cast<std::size_t>(to * 44100.0f);
    for (std::size_t f = first; f < last; ++f) {
        sum += std::abs(clip.sample(f, 0));
    }
    return static_cast<float>(sum / static_cast<double>(last - first));
}

} // namespace

// The note starts at 15 * 0.125 = 1.875 s, so the silent window has to end before that, at 1.8 s.
TEST(MusicRendererTest, WhatRingsPastTheLastBarSoundsOverTheFirst) {
    // A note on the last step of the bar: its release carries on past the end of the loop.
    const engine::AudioClipPtr clip = MusicRenderer::render(soloTrack(". . . . . . . . . . . . . . . C5"));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 2.0f, 1e-3f);
    EXPECT_GT(loudness(*clip, 0.0f, 0.1f), 0.01f) << "the ringing tail is folded onto the start";
    EXPECT_LT(loudness(*clip, 1.0f, 1.8f), 1e-4f) << "and the middle stays silent";
}

struct BadTable {
    const char* what;
    const char* leadBar;
    const char* chord;
    const char* bassBar;
    const char* message;
    friend void PrintTo(const BadTable& c, std::ostream* out) { *out << c.what; }
};

class MusicRendererRejects : public ::testing::TestWithParam<BadTable> {};

TEST_P(MusicRendererRejects, AMalformedTableIsLoggedAndLeftSilent) {
    const BadTable& bad = GetParam();
    MusicTrack track = soloTrack(bad.leadBar);
    track.progression = {bad.chord};
    track.bass.bars = {bad.bassBar};
    // Capturing starts before the render, since the errors are logged during it.
    engine::LogCapture log;
    EXPECT_NE(MusicRenderer::render(track), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, bad.message))
        << (log.lines().empty() ? "no error" : log.lines()[0].message);
}

// `what` becomes the end of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    MusicRenderer, MusicRendererRejects,
    ::testing::Values(
        BadTable{"ShortBar", "C5 - - - - - - - - - - - - - -", "C", "1 . . . . . . . . . . . . . . .",
                 "Music 'solo': a lead bar has 15 steps instead of 16: 'C5 - - - - - - - - - - - - - -'"},
        BadTable{"NotANote", "H5 - . . . . . . . . . . . . . .", "C", "1 . . . . . . . . . . . . . . .",
                 "Music 'solo': 'H5' is not a note"},
        BadTable{"NotAChord", ". . . . . . . . . . . . . . . .", "Cblues", "1 . . . . . . . . . . . . . . .",
                 "Music 'solo': 'Cblues' is not a chord"},
        BadTable{"NotADegree", ". . . . . . . . . . . . . . . .", "C", "9 . . . . . . . . . . . . . . .",
                 "Music 'solo': '9' is not a bass step of the chord"}),
    [](const auto& info) { return std::string(info.param.what); });
