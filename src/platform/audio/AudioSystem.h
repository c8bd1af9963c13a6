#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioDevice;
class AudioListener;
class AudioSource;

// Runs the enabled audio sources: every frame it advances their playback with real time and, once a
// device is open, hands the mixer what is to be heard. The device is opened through SDL2_mixer the
// first time anything plays; without one (no sound card, no audio server, or output not allowed) the
// game runs silent with the same playback state and says so once in the log. SDL_AUDIODRIVER=dummy
// gives a device that mixes and throws the sound away, which is what the tests use.
class AudioSystem final : public EngineSystem {
public:
    // A silent system; the device opens when something first plays.
    AudioSystem();
    // Closes the device, if one was opened.
    ~AudioSystem() override;

    // After the other systems, so that sources and the listener have reached their final places.
    int order() const override { return 1000; }
    // Advances every playing source by this frame's real time, then updates what the device plays.
    void lateUpdate(float dt) override;
    // Forgets a destroyed source or listener.
    void componentGone(Component& component) override;

    // Whether a system that has not yet tried may open an audio device (on by default). Headless runs
    // that go faster than real time switch it off.
    static void setDeviceAllowed(bool allowed);

    // True once a device is open.
    bool hasDevice() const { return m_device != nullptr; }
    // Output frames the device has mixed so far; 0 while silent.
    std::uint64_t mixedFrames() const;
    // Scales everything heard, limited to [0, 1].
    float masterVolume() const { return m_masterVolume; }
    void setMasterVolume(float volume);
    // Scales every source of `group`, limited to [0, 1] (not a number reads as 0); process-wide, as
    // the player's volume settings are, so that it holds across engines and scene loads.
    static float groupVolume(AudioGroup group);
    static void setGroupVolume(AudioGroup group, float volume);
    // The listener in use: the first enabled one, or null.
    AudioListener* listener() const { return m_listeners.empty() ? nullptr : m_listeners.front(); }
    // The gains at which `source` is heard now: volume, mute, master and group volume, and for a spatial
    // source the distance to the listener (none: heard as if beside it) and the listener's side it is on.
    StereoGain gainOf(const AudioSource& source) const;

private:
    friend class AudioSource;
    friend class AudioListener;

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);
    void openDevice();
    void syncMixer();

    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
    std::unique_ptr<AudioMixer> m_mixer;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<AudioMixer::VoiceState> m_voices;
    bool m_deviceTried = false;
    float m_masterVolume = 1.0f;
};

} // namespace engine
