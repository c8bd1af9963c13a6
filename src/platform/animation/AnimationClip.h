#pragma once

#include "platform/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Keyframed local bone poses and timed events: plain data, authored once and shared between animators
// as std::shared_ptr<const AnimationClip>. Bones are addressed by a path of object names below the
// animator's object ("Hips/Spine/Chest"); the empty path is the animator's object itself.
//
// Rotations are slerped between keys and positions lerped; before the first key a track holds its
// first key and after the last key its last one (a looping clip that should wrap smoothly repeats its
// first key at `length`).
class AnimationClip {
public:
    struct RotationKey {
        float time;
        Quat value;
    };
    struct PositionKey {
        float time;
        Vec3 value;
    };
    // The keys of one bone; either list may be empty.
    struct Track {
        std::string path;
        std::vector<RotationKey> rotations;
        std::vector<PositionKey> positions;
    };
    // Calls the component method named `method` when playback crosses `time`.
    struct Event {
        float time;
        std::string method;
    };

    // An empty clip of `length` seconds; throws std::invalid_argument unless length is finite and > 0.
    AnimationClip(std::string name, float length, bool loop = false);

    // The clip's name, for messages and tools.
    const std::string& name() const { return m_name; }
    // Length in seconds.
    float length() const { return m_length; }
    // Whether playback wraps to the start at the end of the clip.
    bool isLooping() const { return m_loop; }

    // Adds a local-rotation key for the bone at `path` (replacing a key at the same time); throws
    // std::invalid_argument for a time outside [0, length] or a non-finite or zero rotation.
    AnimationClip& rotationKey(std::string_view path, float time, const Quat& rotation);
    // Adds a local-position key for the bone at `path` (replacing a key at the same time); throws
    // std::invalid_argument for a time outside [0, length] or a non-finite position.
    AnimationClip& positionKey(std::string_view path, float time, const Vec3& position);
    // Adds an event calling `method` at `time`; events at the same time fire in the order added.
    // Throws std::invalid_argument for a time outside [0, length] or an empty method name.
    AnimationClip& addEvent(float time, std::string method);

    // One track per animated bone, in the order the bones were first keyed.
    const std::vector<Track>& tracks() const { return m_tracks; }
    // Every event, sorted by time.
    const std::vector<Event>& events() const { return m_events; }
    // Index of the track of the bone at `path`; -1 when the clip does not animate it.
    int findTrack(std::string_view path) const;

    // Clip time for a playback time in seconds: wrapped into [0, length) when looping, else clamped.
    float clipTime(double playbackTime) const;
    // The track's local rotation at clip time `time`; the track must have rotation keys.
    static Quat sampleRotation(const Track& track, float time);
    // The track's local position at clip time `time`; the track must have position keys.
    static Vec3 samplePosition(const Track& track, float time);

private:
    Track& trackFor(std::string_view path);
    void checkTime(float time, std::string_view what) const;

    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
};

} // namespace engine
