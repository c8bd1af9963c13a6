/*
 * Keeps the lists of enabled sources and listeners and, once a frame, moves the sources on and
 * turns the started ones into voices for the mixer. lateUpdate() drives this: sources advance, a
 * device is opened if one is still playing and none was tried yet, then syncMixer() hands over a
 * full snapshot with the gains from gainOf(). The playback state stays in the sources, so without
 * a device only the hand-over falls away. Group volumes and the permission to open a device are
 * shared by the whole process.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace engine {
namespace {

std::atomic<bool> g_deviceAllowed{true};

} // namespace

// Defined here because the header only declares AudioDevice, and its unique_ptr needs the full
// type.
AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    // The device thread must stop reading the mixer before the mixer goes.
    m_device.reset();
}

void AudioSystem::setDeviceAllowed(bool allowed) {
    g_deviceAllowed = allowed;
}

std::uint64_t AudioSystem::mixedFrames() const {
    return m_mixer ? m_mixer->mixedFrames() : 0;
}

// A value that is not finite leaves the old volume in place.
void AudioSystem::setMasterVolume(float volume) {
    if (std::isfinite(volume)) {
        m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void AudioSystem::add(AudioSource& source) {
    if (std::ranges::find(m_sources, &source) == m_sources.end()) {
        m_sources.push_back(&source);
    }
}

void AudioSystem::remove(AudioSource& source) {
    std::erase(m_sources, &source);
}

// The front of the list is the listener in use, so the order of joining decides, and the next in
// line takes over when it leaves.
void AudioSystem::add(AudioListener& listener) {
    if (std::ranges::find(m_listeners, &listener) == m_listeners.end()) {
        m_listeners.push_back(&listener);
    }
}

void AudioSystem::remove(AudioListener& listener) {
    std::erase(m_listeners, &listener);
}

// Only addresses are compared, so a component in neither list changes nothing.
void AudioSystem::componentGone(Component& component) {
    std::erase(m_sources, &component);
    std::erase(m_listeners, &component);
}

void AudioSystem::lateUpdate(float /*dt*/) {
    const double seconds = Time::unscaledDeltaTime();
    bool anyPlaying = false;
    for (AudioSource* source : m_sources) {
        source->advance(seconds);
        // Asked after advance(), so a one-shot that ended in this step does not open the device.
        anyPlaying = anyPlaying || source->isPlaying();
    }
    if (anyPlaying && !m_deviceTried) {
        openDevice();
    }
    if (m_device) {
        syncMixer();
    }
}

void AudioSystem::openDevice() {
    // Set before the outcome is known: a refusal or failure is final for this system and is not
    // repeated every frame.
    m_deviceTried = true;
    if (!g_deviceAllowed) {
        Log::info("Audio output is off: running silent");
        return;
    }
    std::string reason;
    m_device = AudioDevice::open(reason);
    if (!m_device) {
        Log::info("No audio device: running silent");
        Log::info(fmt::format("Audio device error: {}", reason));
        return;
    }
    // The mixer needs the device's rate, so the device comes first. It is attached by raw pointer,
    // and must therefore outlive the device.
    m_mixer = std::make_unique<AudioMixer>(m_device->frequency());
    m_device->attach(m_mixer.get());
    Log::info(
        fmt::format("Audio device open: {} Hz, {} channels", m_device->frequency(), m_device->channels()));
}

void AudioSystem::syncMixer() {
    m_voices.clear();
    for (const AudioSource* source : m_sources) {
        // Tests m_playing rather than isPlaying(), so a paused source keeps its voice, marked as
        // paused.
        if (!source->m_playing) {
            continue;
        }
        AudioMixer::VoiceState& voice = m_voices.emplace_back();
        voice.id = source->instanceId();
        voice.clip = source->m_clip;
        voice.generation = source->m_generation;
        voice.position = source->m_position;
        voice.pitch = source->m_pitch;
        voice.gain = gainOf(*source);
        voice.loop = source->m_loop;
        voice.paused = source->m_paused;
    }
    m_mixer->sync(m_voices);
    m_voices.clear();
}

namespace {

// Sound, then music; read on the game thread only (the mixer gets finished gains).
float groupVolumes[2] = {1.0f, 1.0f};

} // namespace

float AudioSystem::groupVolume(AudioGroup group) {
    return groupVolumes[group == AudioGroup::Music ? 1 : 0];
}

// NaN is tested first because clamp would pass it through; infinities end up at 0 or 1.
void AudioSystem::setGroupVolume(AudioGroup group, float volume) {
    groupVolumes[group == AudioGroup::Music ? 1 : 0] =
        std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

StereoGain AudioSystem::gainOf(const AudioSource& source) const {
    if (source.mute()) {
        return {0.0f, 0.0f};
    }
    float gain = m_masterVolume * groupVolume(source.group()) * source.volume();
    const float blend = source.spatialBlend();
    const AudioListener* ears = listener();
    if (blend <= 0.0f || ears == nullptr) {
        return {gain, gain};
    }
    const Transform& at = ears->transform();
    const Vec3 offset = source.transform().position() - at.position();
    const float distance = glm::length(offset);
    // Inverse-distance rolloff: natural-sounding, and flat inside minDistance and beyond maxDistance.
    const float rolloff =
        source.minDistance() / std::clamp(distance, source.minDistance(), source.maxDistance());
    // Blend moves the factor from 1 towards the rolloff. With minDistance 1 and distance 4 the
    // rolloff is 0.25; at blend 0.5 the factor is 1 - 0.75 * 0.5 = 0.625.
    gain *= 1.0f + (rolloff - 1.0f) * blend;
    float pan = 0.0f;
    // At the listener's own place there is no direction and the division would fail, so the pan
    // stays 0.
    if (distance > 1e-4f) {
        // Undoing the listener's rotation gives the offset along its own axes; x over distance is
        // then the sideways share, from -1 to 1.
        const Vec3 local = glm::inverse(at.rotation()) * offset;
        pan = std::clamp(local.x / distance, -1.0f, 1.0f) * blend;
    }
    // A balance law: the near side stays at full gain, the far side fades.
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

} // namespace engine
