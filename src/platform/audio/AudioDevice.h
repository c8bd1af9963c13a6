#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

// The sound card, opened through SDL2_mixer. SDL_mixer's own channels stay idle: the engine's mixer
// is hooked in as the post-mix step, because playback-rate changes need resampling that its chunks
// cannot do.
class AudioDevice {
public:
    // Opens the default output device (48 kHz float stereo asked for; SDL may change rate and
    // channel count). Returns null and sets `reason` when there is no usable device.
    static std::unique_ptr<AudioDevice> open(std::string& reason);
    // Unhooks the mixer and closes the device.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Output frames per second.
    int frequency() const { return m_frequency; }
    // Output channel count.
    int channels() const { return m_channels; }
    // Routes the device's output through `mixer` (null: silence). The mixer must stay alive until it
    // is replaced or the device is closed.
    void attach(AudioMixer* mixer);

private:
    AudioDevice(int frequency, int channels) : m_frequency(frequency), m_channels(channels) {}
    static void postMix(void* self, std::uint8_t* stream, int bytes);

    int m_frequency;
    int m_channels;
    AudioMixer* m_mixer = nullptr;
};

} // namespace engine
