/*
 * Builds keyframe tracks and samples them. The authoring calls validate their input before they
 * touch any data, then insert in time order, so a key list has strictly increasing times and the
 * events stay sorted. Sampling relies on that order for its binary search. A caller first turns
 * running playback time into clip time with clipTime() and passes the result to the sample
 * functions, which do no checks of their own.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {
namespace {

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Inserts `key` keeping the list sorted by time; a key at an existing time replaces it, so that
// re-authoring a pose never leaves two keys fighting at one instant.
template <typename Key>
void insertKey(std::vector<Key>& keys, const Key& key) {
    // Finds the first key that is not earlier than the new one. With keys at 0, 1 and 2, a new key
    // at 1 overwrites the middle one and a key at 1.5 goes in before 2.
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& existing, float time) { return existing.time < time; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
}

// The pair of keys around `time` and the blend between them; a single key, or a time outside the
// keyed range, holds the nearest key.
template <typename Key, typename Blend>
auto sampleKeys(const std::vector<Key>& keys, float time, Blend blend) {
    // front() is read at once, so the list must not be empty. These two guards also ensure that
    // the search below finds a key with another one before it.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    // Times in a list are distinct, so the divisor is above zero. Keys at 1.0 and 2.0 sampled at
    // 1.25 blend with weight 0.25.
    return blend(a.value, b.value, (time - a.time) / (b.time - a.time));
}

} // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(length), m_loop(loop) {
    // NaN would slip through `length <= 0` because it compares false with everything, hence the
    // separate finiteness test.
    if (!std::isfinite(length) || length <= 0.0f) {
        throw std::invalid_argument(
            fmt::format("animation clip '{}': length must be > 0, got {}", m_name, length));
    }
}

void AnimationClip::checkTime(float time, std::string_view what) const {
    if (!std::isfinite(time) || time < 0.0f || time > m_length) {
        throw std::invalid_argument(
            fmt::format("animation clip '{}': {} time {} is outside [0, {}]", m_name, what, time, m_length));
    }
}

// The returned reference holds only until another track is added, since push_back may move the
// tracks.
AnimationClip::Track& AnimationClip::trackFor(std::string_view path) {
    const int index = findTrack(path);
    if (index >= 0) {
        return m_tracks[static_cast<std::size_t>(index)];
    }
    m_tracks.push_back(Track{std::string(path), {}, {}});
    return m_tracks.back();
}

AnimationClip& AnimationClip::rotationKey(std::string_view path, float time, const Quat& rotation) {
    checkTime(time, "rotation key");
    const float length = glm::length(rotation);
    if (!std::isfinite(length) || length < 1e-6f) {
        throw std::invalid_argument(
            fmt::format("animation clip '{}': rotation key of '{}' is not a rotation", m_name, path));
    }
    // Keys are stored at unit length, as slerp expects: a quaternion of length 2 is kept with its
    // components halved.
    insertKey(trackFor(path).rotations, RotationKey{time, rotation / length});
    return *this;
}

AnimationClip& AnimationClip::positionKey(std::string_view path, float time, const Vec3& position) {
    checkTime(time, "position key");
    if (!isFinite(position)) {
        throw std::invalid_argument(
            fmt::format("animation clip '{}': position key of '{}' is not finite", m_name, path));
    }
    insertKey(trackFor(path).positions, PositionKey{time, position});
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::string method) {
    checkTime(time, "event");
    if (method.empty()) {
        throw std::invalid_argument(fmt::format("animation clip '{}': event without a method name", m_name));
    }
    // upper_bound lands behind events with an equal time, which keeps them in the order they were
    // added.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                               [](float t, const Event& event) { return t < event.time; });
    m_events.insert(at, Event{time, std::move(method)});
    return *this;
}

int AnimationClip::findTrack(std::string_view path) const {
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        if (m_tracks[i].path == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float AnimationClip::clipTime(double playbackTime) const {
    const double length = m_length;
    if (m_loop) {
        // fmod keeps the sign of its first argument. With length 2, a playback time of -0.5 gives
        // -0.5 and is moved to 1.5, so backward playback wraps too.
        double wrapped = std::fmod(playbackTime, length);
        if (wrapped < 0.0) {
            wrapped += length;
        }
        return static_cast<float>(wrapped);
    }
    return static_cast<float>(std::clamp(playbackTime, 0.0, length));
}

Quat AnimationClip::sampleRotation(const Track& track, float time) {
    return sampleKeys(track.rotations, time,
                      [](const Quat& a, const Quat& b, float u) { return glm::slerp(a, b, u); });
}

Vec3 AnimationClip::samplePosition(const Track& track, float time) {
    return sampleKeys(track.positions, time,
                      [](const Vec3& a, const Vec3& b, float u) { return glm::mix(a, b, u); });
}

} // namespace engine
