/*
 * Holds the game's side of playback: the settings, whether the source plays, and its position in
 * clip frames. advance() moves the position by elapsed time, while play(), stop() and setTime()
 * set it through restartPosition(), which also raises m_generation to mark the jump. A playing
 * source always has a clip, because play() refuses to start without one and setClip() stops before
 * swapping; advance() relies on this.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// Setters refuse NaN and infinities rather than let them reach the mixer.
bool finite(float value, const char* setting, const AudioSource& source) {
    if (std::isfinite(value)) {
        return true;
    }
    Log::error(
        fmt::format("Audio source '{}': {} must be a finite number", source.gameObject().name(), setting));
    return false;
}

} // namespace

// Takes over the clip and settings but not m_playing, m_paused or m_position, so a copy does not
// continue the original's playback.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), m_clip(other.m_clip), m_volume(other.m_volume), m_pitch(other.m_pitch),
      m_mute(other.m_mute), m_loop(other.m_loop), m_playOnAwake(other.m_playOnAwake),
      m_spatialBlend(other.m_spatialBlend), m_minDistance(other.m_minDistance),
      m_maxDistance(other.m_maxDistance), m_group(other.m_group) {}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == m_clip) {
        return;
    }
    // The position counts frames of the old clip, so it is reset before the swap. Setting the same
    // clip again returns earlier and leaves playback running.
    stop();
    m_clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    if (finite(volume, "volume", *this)) {
        m_volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void AudioSource::setPitch(float pitch) {
    if (finite(pitch, "pitch", *this)) {
        // At pitch 0 the source still counts as playing, but its position stands still.
        m_pitch = std::clamp(pitch, 0.0f, 3.0f);
    }
}

void AudioSource::setSpatialBlend(float blend) {
    if (finite(blend, "spatial blend", *this)) {
        m_spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    }
}

void AudioSource::setMinDistance(float distance) {
    if (finite(distance, "minimum distance", *this)) {
        m_minDistance = std::max(distance, 0.01f);
        // The minimum pushes the maximum up: setting 10 while the maximum is 5 makes both 10.
        // setMaxDistance does not push back, so asking for 3 then gives 10.
        m_maxDistance = std::max(m_maxDistance, m_minDistance);
    }
}

void AudioSource::setMaxDistance(float distance) {
    if (finite(distance, "maximum distance", *this)) {
        m_maxDistance = std::max(distance, m_minDistance);
    }
}

void AudioSource::play() {
    if (!m_clip) {
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::error(
            fmt::format("Audio source '{}' cannot play while disabled or inactive", gameObject().name()));
        return;
    }
    // Calling this on a playing or paused source starts it again from the beginning.
    m_playing = true;
    m_paused = false;
    restartPosition(0.0);
}

void AudioSource::stop() {
    if (!m_playing) {
        return;
    }
    m_playing = false;
    m_paused = false;
    restartPosition(0.0);
}

void AudioSource::pause() {
    if (m_playing) {
        // m_playing stays true during a pause, so stop() and setTime() still work on a paused
        // source.
        m_paused = true;
    }
}

void AudioSource::unPause() {
    if (m_playing && m_paused) {
        m_paused = false;
        // The time spent paused in this frame is not playing time.
        m_positionFrame = Time::frameCount();
    }
}

float AudioSource::time() const {
    if (!m_clip) {
        return 0.0f;
    }
    return static_cast<float>(m_position / m_clip->frequency());
}

void AudioSource::setTime(float seconds) {
    if (!m_playing || !m_clip || !finite(seconds, "time", *this)) {
        return;
    }
    // For a 96000-frame clip at 48000 Hz, seeking to 5 seconds lands on frame 95999.
    const double frames = static_cast<double>(m_clip->frames());
    // The last frame is the furthest one can seek; the next advance then ends or wraps the clip.
    restartPosition(std::clamp(static_cast<double>(seconds) * m_clip->frequency(), 0.0, frames - 1.0));
}

void AudioSource::OnEnable() {
    Engine::current().system<AudioSystem>().add(*this);
    if (m_playOnAwake) {
        play();
    }
}

void AudioSource::OnDisable() {
    stop();
    if (AudioSystem* system = Engine::current().findSystem<AudioSystem>()) {
        system->remove(*this);
    }
}

void AudioSource::advance(double seconds) {
    // A position set in this frame is not advanced until a later one, so a sound started now does
    // not skip ahead by time that passed before it.
    if (!m_playing || m_paused || m_positionFrame == Time::frameCount()) {
        return;
    }
    const double frames = static_cast<double>(m_clip->frames());
    m_position += seconds * m_pitch * m_clip->frequency();
    if (m_position < frames) {
        return;
    }
    if (m_loop) {
        // Position 97400 in a 96000-frame clip wraps to 1400. m_generation is left alone, so the
        // mixer's own cursor is not made to jump at each loop.
        m_position = std::fmod(m_position, frames);
    } else {
        m_playing = false;
        m_position = 0.0;
    }
}

void AudioSource::restartPosition(double position) {
    m_position = position;
    // Needed even when the position is unchanged, as when play() is called twice in a row: the
    // mixer keeps its cursor for as long as the generation stays the same.
    m_generation++;
    m_positionFrame = Time::frameCount();
}

} // namespace engine
