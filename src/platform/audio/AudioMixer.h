#pragma once

#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

// Left and right gain of one sound.
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};

// Mixes the sounding voices into an output buffer, resampling each clip linearly to the output rate
// and playback rate. The game thread owns the truth about what plays (see AudioSource); it hands the
// mixer a picture of it every frame with sync(), and the device thread calls mix(). A voice keeps its
// own read position between pictures, so what is heard runs on the sound card's clock; it only jumps
// to the game's position when the game restarts, seeks or changes the clip (a new generation).
class AudioMixer {
public:
    // What the game wants of one voice.
    struct VoiceState {
        int id = 0;                   // stable for the voice's life (the source's instance id)
        AudioClipPtr clip;            // never null
        std::uint64_t generation = 0; // changes whenever the read position must follow `position`
        double position = 0.0;        // in clip frames
        float pitch = 1.0f;           // playback rate
        StereoGain gain;
        bool loop = false;
        bool paused = false;
    };

    // A mixer that writes at `outputRate` frames per second.
    explicit AudioMixer(int outputRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Output frames per second.
    int outputRate() const { return m_outputRate; }

    // Game thread: replaces the set of voices. Voices not listed fall silent; listed ones keep their
    // read position unless their generation changed. Clips of dropped voices are released here, on
    // the caller's thread, never in mix().
    void sync(std::span<const VoiceState> states);

    // Any thread: adds `out.size() / channels` frames of the voices into the interleaved buffer `out`
    // (mono output gets the average of left and right; channels beyond two are left alone) and limits
    // the result to [-1, 1]. Gain changes since the last call ramp across the buffer to avoid clicks.
    void mix(std::span<float> out, int channels);

    // Number of voices currently held (sounding, paused or finished but not yet dropped).
    std::size_t voiceCount() const;
    // Output frames mixed so far.
    std::uint64_t mixedFrames() const { return m_mixedFrames.load(std::memory_order_relaxed); }

private:
    struct Voice {
        VoiceState state;
        double cursor = 0.0; // read position in clip frames
        StereoGain current;  // gain reached at the end of the last mix
        bool finished = false;
    };

    void mixVoice(Voice& voice, std::span<float> out, int channels, std::size_t frames) const;

    const int m_outputRate;
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices; // sorted by id; guarded by m_mutex
    std::vector<Voice> m_spare;  // game thread only: the next table is built here, then swapped in
    std::vector<VoiceState> m_sorted;
    std::atomic<std::uint64_t> m_mixedFrames{0};
};

} // namespace engine
