#pragma once

#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace ka::content {

// A float buffer that synthesized parts are summed into before it becomes a clip. Writes past the
// end are dropped, so notes near the end can be rendered without bounds checks of their own.
class SampleBuffer {
public:
    static constexpr int kSampleRate = 44100;

    // A silent buffer of `frames` frames of 1 or 2 channels at 44.1 kHz.
    SampleBuffer(int channels, std::size_t frames);

    // 1 or 2.
    int channels() const { return m_channels; }
    // Sample frames per channel.
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    // Frames per second, as a float for time arithmetic.
    static constexpr float rate() { return static_cast<float>(kSampleRate); }
    // The frame at `seconds`.
    static std::size_t frameAt(float seconds) { return static_cast<std::size_t>(seconds * rate() + 0.5f); }

    // Adds `value` at `frame`; on a stereo buffer `pan` in [-1, 1] places it (balance law: the near
    // side keeps full level, the far side fades).
    void add(std::size_t frame, float value, float pan = 0.0f);
    // Adds consecutive values from `frame` on, placed by `pan` as add() does.
    void add(std::size_t frame, std::span<const float> values, float pan = 0.0f);
    // Adds a mono buffer into this one, scaled and panned, starting at `frame`.
    void mix(const SampleBuffer& mono, std::size_t frame, float gain, float pan);
    // One sample; frame < frames(), channel < channels().
    float sample(std::size_t frame, int channel) const {
        return m_samples[frame * static_cast<std::size_t>(m_channels) + static_cast<std::size_t>(channel)];
    }
    float& sample(std::size_t frame, int channel) {
        return m_samples[frame * static_cast<std::size_t>(m_channels) + static_cast<std::size_t>(channel)];
    }

    // Adds everything after `loopFrames` onto the start and cuts it off, so that a loop's ringing
    // tail sounds over its beginning as it would when played round.
    void foldTail(std::size_t loopFrames);
    // Scales the buffer so that its loudest sample has magnitude `peak` (< 1); `saturation` in
    // [0, 1] first rounds off the highest peaks for a denser, louder sound. Silence stays silent.
    void normalize(float peak, float saturation = 0.0f);
    // The buffer as a clip.
    engine::AudioClipPtr toClip(std::string name) &&;

private:
    int m_channels;
    std::vector<float> m_samples;
};

} // namespace ka::content
