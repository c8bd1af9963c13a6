/*
 * Drives the mixer directly, without an engine or a device. Each test describes the wanted voices
 * as a list of states, hands the list to sync, mixes into a silent buffer and reads the samples
 * back. The list is the full picture: a later sync keeps, updates or drops voices by comparing it
 * with what the mixer already plays. Read positions live in the mixer and move on with each mix,
 * so the order of sync and mix calls decides what a test hears.
 */
#include "platform/audio/AudioMixer.h"

#include "AudioTestClips.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::constantClip;

namespace {

// A mono clip whose sample n is n / frames: a rising ramp shows where the mixer reads.
AudioClipPtr rampClip(std::size_t frames, int frequency = 48000) {
    // A sample times the frame count gives its position in the clip: 0.25 from a 1000-frame ramp
    // was read at frame 250.
    std::vector<float> samples(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        samples[n] = static_cast<float>(n) / static_cast<float>(frames);
    }
    return AudioClip::fromFloat("ramp", 1, frequency, std::move(samples));
}

AudioMixer::VoiceState voice(int id, AudioClipPtr clip, float pitch = 1.0f, bool loop = false) {
    AudioMixer::VoiceState state;
    state.id = id;
    state.clip = std::move(clip);
    state.pitch = pitch;
    state.loop = loop;
    return state;
}

// Mixes `frames` stereo frames into a silent buffer.
std::vector<float> mixStereo(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 0.0f);
    mixer.mix(out, 2);
    return out;
}

// Index of the first stereo frame after which only silence follows.
std::size_t soundingFrames(const std::vector<float>& stereo) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        if (stereo[i] != 0.0f) {
            // Two samples make a frame, so sample 198 or 199 gives 199 / 2 + 1 = 100. An
            // all-silent buffer leaves the result at 0.
            last = i / 2 + 1;
        }
    }
    return last;
}

} // namespace

TEST(AudioMixerTest, PlaysAClipAtItsOwnRateUnchanged) {
    AudioMixer mixer(48000);
    const std::vector states{voice(1, rampClip(100))};
    mixer.sync(states);
    const std::vector<float> out = mixStereo(mixer, 120);
    for (std::size_t n = 1; n < 100; ++n) {
        EXPECT_FLOAT_EQ(out[n * 2], static_cast<float>(n) / 100.0f) << n;
        EXPECT_FLOAT_EQ(out[n * 2 + 1], out[n * 2]);
    }
    // The buffer is 20 frames longer than the clip, so a voice that ran on or started over would
    // be seen here.
    EXPECT_EQ(soundingFrames(out), 100u);
}

struct RateCase {
    float pitch;
    int clipRate;
    std::size_t expectedFrames; // output frames at 48 kHz that a 4800-frame clip lasts
    friend void PrintTo(const RateCase& c, std::ostream* out) {
        *out << "pitch " << c.pitch << " from " << c.clipRate << " Hz";
    }
};

class AudioMixerRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(AudioMixerRate, ResamplesByPitchAndClipRate) {
    const RateCase& c = GetParam();
    AudioMixer mixer(48000);
    const std::vector states{
        voice(1, AudioClip::fromFloat("c", 1, c.clipRate, std::vector<float>(4800, 0.5f)), c.pitch)};
    mixer.sync(states);
    // 12000 frames leave room for the slowest case, which lasts 9600.
    const std::size_t sounding = soundingFrames(mixStereo(mixer, 12000));
    // One frame of slack covers lengths that are no whole number, such as 4800 * 48000 / 44100 =
    // 5224.49.
    EXPECT_NEAR(static_cast<double>(sounding), static_cast<double>(c.expectedFrames), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioMixerRate,
                         ::testing::Values(RateCase{1.0f, 48000, 4800}, RateCase{2.0f, 48000, 2400},
                                           RateCase{0.5f, 48000, 9600}, RateCase{1.0f, 44100, 5224}),
                         [](const auto& info) {
                             // Test names may not contain a dot, so the pitch is written in
                             // hundredths: 0.5 becomes Pitch50.
                             return "Pitch" + std::to_string(static_cast<int>(info.param.pitch * 100)) +
                                    "From" + std::to_string(info.param.clipRate);
                         });

TEST(AudioMixerTest, KeepsItsReadPositionAcrossSyncsUntilTheGenerationChanges) {
    AudioMixer mixer(48000);
    std::vector states{voice(1, rampClip(1000))};
    mixer.sync(states);
    // The output is dropped; the call is there to move the voice on by 500 frames.
    mixStereo(mixer, 500);
    mixer.sync(states); // the same picture: keeps going from frame 500
    EXPECT_FLOAT_EQ(mixStereo(mixer, 1)[0], 0.5f);

    // The position in a state counts only when the generation differs from the one the mixer
    // knows. The sync above left it unchanged, so the voice read on from its own position.
    states[0].generation = 1; // a restart at 250
    states[0].position = 250.0;
    mixer.sync(states);
    EXPECT_FLOAT_EQ(mixStereo(mixer, 1)[0], 0.25f);
}

TEST(AudioMixerTest, DropsVoicesMissingFromTheNextPicture) {
    AudioMixer mixer(48000);
    const std::vector states{voice(1, constantClip(1.0f)), voice(2, constantClip(1.0f))};
    mixer.sync(states);
    EXPECT_EQ(mixer.voiceCount(), 2u);
    // Voice 2 is left out of this list, which is all it takes to stop it.
    mixer.sync(std::span(states).first(1));
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // Both voices together would give 0.5 + 0.5 = 1, so 0.5 means that one is left.
    EXPECT_FLOAT_EQ(mixStereo(mixer, 1)[0], 0.5f);
    mixer.sync({});
    EXPECT_EQ(soundingFrames(mixStereo(mixer, 64)), 0u);
}

TEST(AudioMixerTest, LoopingVoiceWrapsAround) {
    AudioMixer mixer(48000);
    const std::vector states{voice(1, rampClip(100), 1.0f, true)};
    mixer.sync(states);
    const std::vector<float> out = mixStereo(mixer, 250);
    // Output frame 150 reads clip frame 150 - 100 = 50, and frame 230, in the third round, reads
    // frame 30.
    EXPECT_FLOAT_EQ(out[150 * 2], 0.5f);
    EXPECT_FLOAT_EQ(out[230 * 2], 0.3f);
}

TEST(AudioMixerTest, PausedVoiceHoldsSilentlyAndResumes) {
    AudioMixer mixer(48000);
    std::vector states{voice(1, rampClip(1000))};
    mixer.sync(states);
    mixStereo(mixer, 100);
    states[0].paused = true;
    mixer.sync(states);
    // Had the position moved on during these 300 frames, the voice would resume at 0.4 instead of
    // 0.1.
    EXPECT_EQ(soundingFrames(mixStereo(mixer, 300)), 0u);
    states[0].paused = false;
    mixer.sync(states);
    EXPECT_FLOAT_EQ(mixStereo(mixer, 1)[0], 0.1f);
}

TEST(AudioMixerTest, AppliesGainsRampsTheirChangesAndLimitsTheSum) {
    AudioMixer mixer(48000);
    std::vector states{voice(1, constantClip(1.0f, 0.5f))};
    states[0].gain = {1.0f, 0.0f};
    mixer.sync(states);
    std::vector<float> out = mixStereo(mixer, 10);
    // A new voice starts at its full gain; the glide applies to changes of a voice that already
    // plays.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);

    states[0].gain = {0.0f, 1.0f}; // a change glides across the next buffer instead of clicking
    mixer.sync(states);
    out = mixStereo(mixer, 100);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // The left gain falls as 1 - n / 100 over the 100 frames, so frame 50 gives 0.5 * 0.5 = 0.25.
    // The right gain rises as n / 100, so frame 99 gives 0.99 * 0.5 = 0.495.
    EXPECT_NEAR(out[50 * 2], 0.25f, 1e-6f);
    EXPECT_NEAR(out[99 * 2 + 1], 0.495f, 1e-6f);

    const std::vector loud{voice(1, constantClip(1.0f, 0.9f)), voice(2, constantClip(1.0f, 0.9f))};
    mixer.sync(loud);
    out = mixStereo(mixer, 10);
    // Index 4 is the left sample of the third frame. The voices together are louder than full
    // scale allows, and the sum is held at 1.
    EXPECT_FLOAT_EQ(out[4], 1.0f);
}

TEST(AudioMixerTest, MonoOutputAveragesLeftAndRight) {
    AudioMixer mixer(48000);
    std::vector states{voice(1, constantClip(1.0f, 0.5f))};
    states[0].gain = {1.0f, 0.0f};
    mixer.sync(states);
    std::vector<float> out(8, 0.0f);
    mixer.mix(out, 1);
    // The left side carries 0.5 and the right side 0, so their average is 0.25.
    EXPECT_FLOAT_EQ(out[3], 0.25f);
    // With one channel, 8 samples are 8 frames.
    EXPECT_EQ(mixer.mixedFrames(), 8u);
}
