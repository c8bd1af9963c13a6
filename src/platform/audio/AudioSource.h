#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {

// Plays one clip from the position of its object. The engine keeps the playback state itself and
// advances it with real time (the unscaled clock, as a sound card would: slow motion and a paused
// game clock do not stretch sounds), so what is playing is known and testable with no audio device.
// A source plays only while it is enabled on an active object: disabling it stops it, and with
// playOnAwake set, enabling it starts it, which is how a pooled emitter plays when activated.
// The volume group a source belongs to: the settings set one volume for music and one for sounds.
enum class AudioGroup { Sound, Music };

class AudioSource final : public Component {
    KA_COMPONENT(AudioSource)
public:
    // A stopped source with no clip, at full volume and normal pitch, heard alike everywhere.
    AudioSource() = default;
    // Copies the settings; the copy starts stopped.
    AudioSource(const AudioSource& other);

    // The clip to play; setting a different one stops the source.
    const AudioClipPtr& clip() const { return m_clip; }
    void setClip(AudioClipPtr clip);
    // Loudness, limited to [0, 1].
    float volume() const { return m_volume; }
    void setVolume(float volume);
    // Playback rate (2 plays an octave up in half the time), limited to [0, 3].
    float pitch() const { return m_pitch; }
    void setPitch(float pitch);
    // A muted source keeps playing and advancing, silently.
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    // A looping source starts over at the clip's end instead of stopping.
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    // Which group volume scales it (Sound unless set).
    AudioGroup group() const { return m_group; }
    void setGroup(AudioGroup group) { m_group = group; }
    // Plays the clip whenever the source becomes enabled and active (on by default).
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }
    // 0 is heard alike everywhere; 1 is attenuated and panned by its place relative to the listener.
    float spatialBlend() const { return m_spatialBlend; }
    void setSpatialBlend(float blend);
    // Within this distance a spatial source is heard at full volume (at least 0.01).
    float minDistance() const { return m_minDistance; }
    void setMinDistance(float distance);
    // Beyond this distance a spatial source grows no quieter (at least minDistance).
    float maxDistance() const { return m_maxDistance; }
    void setMaxDistance(float distance);

    // Starts the clip from its beginning (restarts a playing or paused one). Does nothing without a
    // clip; logs an error and does nothing on a disabled source or inactive object.
    void play();
    // Stops and rewinds.
    void stop();
    // Holds the position of a playing source; isPlaying() is false while paused.
    void pause();
    // Resumes a paused source where it was.
    void unPause();
    // Playing and not paused (also while muted or at zero volume); false once a one-shot clip ended.
    bool isPlaying() const { return m_playing && !m_paused; }
    // Paused by pause() and not yet resumed or stopped.
    bool isPaused() const { return m_playing && m_paused; }
    // Playback position in seconds within the clip; 0 while stopped.
    float time() const;
    // Moves the position of a playing or paused source (limited to the clip); a stopped source stays
    // at 0, since play() always starts from the beginning.
    void setTime(float seconds);

    // Joins the audio system and, with playOnAwake, plays.
    void OnEnable() override;
    // Stops and leaves the audio system.
    void OnDisable() override;

private:
    friend class AudioSystem;

    // Moves the position on by `seconds` of real time; a one-shot clip that ends stops.
    void advance(double seconds);
    // Marks the position as new, so that the heard sound jumps to it and this frame does not advance it.
    void restartPosition(double position);

    AudioClipPtr m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_mute = false;
    bool m_loop = false;
    bool m_playOnAwake = true;
    float m_spatialBlend = 0.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    AudioGroup m_group = AudioGroup::Sound;

    bool m_playing = false;
    bool m_paused = false;
    double m_position = 0.0;           // clip frames
    std::uint64_t m_generation = 0;    // bumps whenever the position jumps
    std::int64_t m_positionFrame = -1; // frame in which the position was last set
};

} // namespace engine
