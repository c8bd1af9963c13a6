#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Transform.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/ShakePath.h"
#include "platform/tween/TweenHandle.h"

#include <functional>

namespace engine {

// The builders of the tweening facility. Each makes a tween that starts playing at once (after its
// delay) in the current engine's TweenSystem and returns its handle. Transform tweens are bound to
// their transform and die silently when its object is destroyed. Start values are read when the
// delay is over, not when the tween is made.
class Tweens {
public:
    // World position to `position`.
    static TweenHandle moveTo(Transform& target, const Vec3& position, float duration);
    // Local position to `position`.
    static TweenHandle localMoveTo(Transform& target, const Vec3& position, float duration);
    // World rotation to the Euler angles `degrees` (see eulerDegrees), interpolating the angles
    // themselves from those of the start rotation (each in [0, 360)) without wrapping, so a target of
    // (0, -360, 0) from a yaw of 90 turns 450 degrees.
    static TweenHandle rotateTo(Transform& target, const Vec3& degrees, float duration);
    // World rotation to `rotation` along the shorter arc.
    static TweenHandle rotateTo(Transform& target, const Quat& rotation, float duration);
    // Local rotation to the Euler angles `degrees`, interpolated as rotateTo does.
    static TweenHandle localRotateTo(Transform& target, const Vec3& degrees, float duration);
    // Local rotation to `rotation` along the shorter arc.
    static TweenHandle localRotateTo(Transform& target, const Quat& rotation, float duration);
    // Local scale to `scale`.
    static TweenHandle scaleTo(Transform& target, const Vec3& scale, float duration);
    // Swings the local scale by `punch` and back, `vibrato` times, returning exactly to the start
    // scale; `elasticity` (0 to 1) is how far each swing goes back past the start.
    static TweenHandle punchScale(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    // Shakes the local position: `vibrato` vibrations within `strength` per axis, each turning away
    // from the last by at most `randomness` degrees, shrinking with `fadeOut`; it ends exactly at the
    // start position.
    static TweenHandle shakePosition(Transform& target, float duration, const Vec3& strength,
                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                                     ShakeRandomness mode = ShakeRandomness::Full);
    // Shakes the local position with the same strength on every axis.
    static TweenHandle shakePosition(Transform& target, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true,
                                     ShakeRandomness mode = ShakeRandomness::Full);
    // Shakes the local rotation by Euler angles within `strength` degrees per axis, as shakePosition
    // does; it ends exactly at the start rotation.
    static TweenHandle shakeRotation(Transform& target, float duration, const Vec3& strength,
                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                                     ShakeRandomness mode = ShakeRandomness::Full);
    // Shakes the local rotation with the same strength in degrees on every axis.
    static TweenHandle shakeRotation(Transform& target, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true,
                                     ShakeRandomness mode = ShakeRandomness::Full);

    // A number from `from` to `to`, handed to `onValue` at every update.
    static TweenHandle valueTo(float from, float to, float duration, std::function<void(float)> onValue);
    // An integer from `from` to `to` (rounded, halves to even), handed to `onValue` at every update;
    // the last value is exactly `to`.
    static TweenHandle valueTo(int from, int to, float duration, std::function<void(int)> onValue);
    // Any number read by `get` (when the tween starts) and written by `set`, to `end`.
    static TweenHandle to(std::function<float()> get, std::function<void(float)> set, float end,
                          float duration);
    // Any vector read by `get` (when the tween starts) and written by `set`, to `end`.
    static TweenHandle to(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                          float duration);

    // An empty sequence, playing from now on (an empty one completes at once unless filled now).
    static SequenceHandle sequence();

    // Kills the tweens bound to `target` (completing them first when asked); returns how many.
    // Restarting a shake on a target that still shakes should kill the old one with completion
    // first, or the new one starts from a shaken pose.
    static int kill(const Object& target, bool complete = false);
};

} // namespace engine
