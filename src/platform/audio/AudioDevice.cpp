#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <span>

namespace engine {
namespace {

constexpr int kRequestedRate = 48000;
constexpr int kRequestedChannels = 2;
// About 21 ms at 48 kHz: short enough for hits to land on the frame they happen.
constexpr int kChunkFrames = 1024;

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kRequestedRate, AUDIO_F32SYS, kRequestedChannels, kChunkFrames) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The format is not allowed to change on open, so anything but float means a broken driver.
    if (format != AUDIO_F32SYS || channels <= 0 || frequency <= 0) {
        reason = "the device does not take float samples";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(frequency, channels));
}

AudioDevice::~AudioDevice() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::attach(AudioMixer* mixer) {
    // Mix_SetPostMix takes the device lock, so the callback never sees a half-changed mixer.
    Mix_SetPostMix(nullptr, nullptr);
    m_mixer = mixer;
    if (mixer != nullptr) {
        Mix_SetPostMix(&AudioDevice::postMix, this);
    }
}

void AudioDevice::postMix(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    const std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(float);
    device->m_mixer->mix(std::span<float>(reinterpret_cast<float*>(stream), samples), device->m_channels);
}

} // namespace engine
