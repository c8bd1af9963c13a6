#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound held in memory: mono or stereo PCM at 44.1 or 48 kHz. Clips are immutable and shared, so a
// source, the mixer thread and the game can all hold the same one without copying or locking.
// Samples are kept as floats whatever they were made from, because the mixer works in float.
class AudioClip {
public:
    static constexpr int kSupportedRates[] = {44100, 48000};

    // A clip from interleaved float samples (frame after frame, channel after channel); null with a
    // logged error when the channel count, rate or sample count is unusable or a sample is not finite.
    static AudioClipPtr fromFloat(std::string name, int channels, int frequency,
                                  std::vector<float> interleaved);
    // A clip from interleaved signed 16-bit samples; null with a logged error as for fromFloat.
    static AudioClipPtr fromPcm16(std::string name, int channels, int frequency,
                                  std::span<const std::int16_t> interleaved);
    // A clip of `frames` frames of silence; null with a logged error as for fromFloat.
    static AudioClipPtr silence(std::string name, int channels, int frequency, std::size_t frames);

    // The name it was made with.
    const std::string& name() const { return m_name; }
    // 1 (mono) or 2 (stereo).
    int channels() const { return m_channels; }
    // Sample frames per second.
    int frequency() const { return m_frequency; }
    // Sample frames per channel.
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    // Duration in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_frequency); }
    // One sample, in [-1, 1] for well-made clips; frame < frames(), channel < channels().
    float sample(std::size_t frame, int channel) const {
        return m_samples[frame * static_cast<std::size_t>(m_channels) + static_cast<std::size_t>(channel)];
    }
    // All samples, interleaved.
    std::span<const float> samples() const { return m_samples; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<float> m_samples;
};

} // namespace engine
