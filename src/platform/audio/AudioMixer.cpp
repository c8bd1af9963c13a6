/*
 * Keeps a table of voices that sync() replaces from the game's picture and mix() reads under the
 * same mutex. sync() carries the read position, reached gain and finished flag over from the old
 * table by voice id, so replacing the table does not interrupt a sound. mix() adds the voices on
 * top of what the buffer already holds, then clamps the sum.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int outputRate) : m_outputRate(outputRate) {}

void AudioMixer::sync(std::span<const VoiceState> states) {
    m_sorted.assign(states.begin(), states.end());
    // With both tables in id order, one forward pass matches old voices to new ones. Building the
    // new table in this order keeps m_voices sorted for the next call.
    std::ranges::sort(m_sorted, {}, &VoiceState::id);
    m_spare.clear();
    {
        std::lock_guard lock(m_mutex);
        auto old = m_voices.begin();
        for (VoiceState& state : m_sorted) {
            while (old != m_voices.end() && old->state.id < state.id) {
                ++old;
            }
            Voice voice;
            if (old != m_voices.end() && old->state.id == state.id &&
                old->state.generation == state.generation) {
                voice.cursor = old->cursor;
                voice.current = old->current;
                // A one-shot voice that ran out stays silent until its generation changes, even if
                // the game still lists it.
                voice.finished = old->finished;
            } else {
                // A new or restarted voice begins at its target gain, so it has no fade-in.
                voice.cursor = state.position;
                voice.current = state.gain;
            }
            voice.state = std::move(state);
            m_spare.push_back(std::move(voice));
        }
        m_voices.swap(m_spare);
    }
    // The old table (and with it any clip no longer played) is freed outside the lock.
    m_spare.clear();
    m_sorted.clear();
}

void AudioMixer::mix(std::span<float> out, int channels) {
    if (channels <= 0) {
        return;
    }
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    {
        std::lock_guard lock(m_mutex);
        for (Voice& voice : m_voices) {
            if (!voice.finished && !voice.state.paused) {
                mixVoice(voice, out, channels, frames);
            }
        }
    }
    // Clamping after all voices are added lets loud ones cancel out first. It also covers samples
    // that were in the buffer before.
    for (float& sample : out) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    m_mixedFrames.fetch_add(frames, std::memory_order_relaxed);
}

void AudioMixer::mixVoice(Voice& voice, std::span<float> out, int channels, std::size_t frames) const {
    const AudioClip& clip = *voice.state.clip;
    const std::span<const float> data = clip.samples();
    const std::size_t clipFrames = clip.frames();
    const std::size_t stride = static_cast<std::size_t>(clip.channels());
    const std::size_t right = stride - 1; // a mono clip reads its one channel for both sides
    // Clip frames to advance per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output
    // moves 0.91875 frames, and at pitch 2 it moves 1.8375.
    const double step =
        static_cast<double>(voice.state.pitch) * clip.frequency() / static_cast<double>(m_outputRate);
    const StereoGain from = voice.current;
    const StereoGain to = voice.state.gain;
    const float ramp = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    const auto outChannels = static_cast<std::size_t>(channels);

    double cursor = voice.cursor;
    for (std::size_t n = 0; n < frames; ++n) {
        if (cursor >= static_cast<double>(clipFrames)) {
            if (!voice.state.loop) {
                voice.finished = true;
                break;
            }
            // fmod keeps the overshoot, so the loop stays in time: in a 1000-frame clip, cursor
            // 1000.4 becomes about 0.4. It also brings the cursor below clipFrames however far it
            // ran, which keeps index in range.
            cursor = std::fmod(cursor, static_cast<double>(clipFrames));
        }
        const auto index = static_cast<std::size_t>(cursor);
        const auto t = static_cast<float>(cursor - static_cast<double>(index));
        // Past the last frame a looping clip blends into its start; a one-shot one holds its end.
        std::size_t next = index + 1;
        if (next >= clipFrames) {
            next = voice.state.loop ? 0 : index;
        }
        const float* a = &data[index * stride];
        const float* b = &data[next * stride];
        const float left = a[0] + (b[0] - a[0]) * t;
        const float rightSample = a[right] + (b[right] - a[right]) * t;

        // k runs from 0 to just under 1, for example 1023/1024 in a 1024-frame buffer. The next
        // buffer starts from `to` itself, so the ramps join without a step.
        const float k = static_cast<float>(n) * ramp;
        const float gainLeft = from.left + (to.left - from.left) * k;
        const float gainRight = from.right + (to.right - from.right) * k;
        float* frame = &out[n * outChannels];
        if (outChannels == 1) {
            frame[0] += 0.5f * (left * gainLeft + rightSample * gainRight);
        } else {
            frame[0] += left * gainLeft;
            frame[1] += rightSample * gainRight;
        }
        cursor += step;
    }
    voice.cursor = cursor;
    // Stored even when the clip ended partway through the buffer.
    voice.current = to;
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

} // namespace engine
