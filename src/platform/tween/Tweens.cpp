/*
 * Builds tweens from closures and registers them with the current engine's TweenSystem. The
 * builders that take a Transform pass through playOnTransform or playPath, which link the handle
 * to that transform, while valueTo and `to` go straight to playValue and set no link. Punches and
 * shakes keep the start pose in a heap value shared by their capture and apply closures, so each
 * offset is added to that pose and not to the last step's result.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/EulerAngles.h"
#include "platform/tween/OffsetPathTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

#include <memory>

namespace engine {
namespace {

// The system has the tween before the handle exists, so whatever a caller sets through the handle,
// the link included, is set on a tween that is already registered.
TweenHandle play(const std::shared_ptr<Tween>& tween) {
    Engine::current().system<TweenSystem>().add(tween);
    return TweenHandle(tween);
}

// The getter and setter types take no part in deducing T, so lambdas and callbacks of a slightly
// different signature convert to the std::function types here.
template <typename T>
TweenHandle playValue(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set, const T& end,
                      float duration) {
    return play(std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration));
}

// The transform tweens capture the transform's address; the link makes the tween die before the
// address can dangle.
template <typename T>
TweenHandle playOnTransform(Transform& target, typename ValueTween<T>::Getter get,
                            typename ValueTween<T>::Setter set, const T& end, float duration) {
    TweenHandle handle = playValue<T>(std::move(get), std::move(set), end, duration);
    return handle.setLink(target);
}

// `capture` has to store the start pose before `apply` is given offsets from it. The path comes as
// a factory and not as a finished path, which leaves the moment of building it to OffsetPathTween.
TweenHandle playPath(Transform& target, OffsetPathTween::Capture capture, OffsetPathTween::Apply apply,
                     OffsetPathTween::MakePath makePath, float duration) {
    TweenHandle handle = play(std::make_shared<OffsetPathTween>(std::move(capture), std::move(apply),
                                                                std::move(makePath), duration));
    return handle.setLink(target);
}

} // namespace

// Each step sets a position computed from the stored start and end, not from the current one, so
// other writes to the position while the tween plays are overwritten at its next step.
TweenHandle Tweens::moveTo(Transform& target, const Vec3& position, float duration) {
    Transform* t = &target;
    return playOnTransform<Vec3>(
        target, [t] { return t->position(); }, [t](const Vec3& value) { t->setPosition(value); }, position,
        duration);
}

TweenHandle Tweens::localMoveTo(Transform& target, const Vec3& position, float duration) {
    Transform* t = &target;
    return playOnTransform<Vec3>(
        target, [t] { return t->localPosition(); }, [t](const Vec3& value) { t->setLocalPosition(value); },
        position, duration);
}

// With T = Vec3 the three angles are plain numbers to the tween, and the start is read back as
// angles in [0, 360). A yaw of -10 reads as 350, so a target yaw of 0 turns through 350 degrees,
// not 10.
TweenHandle Tweens::rotateTo(Transform& target, const Vec3& degrees, float duration) {
    Transform* t = &target;
    return playOnTransform<Vec3>(
        target, [t] { return eulerAnglesOf(t->rotation()); },
        [t](const Vec3& value) { t->setRotation(eulerDegrees(value)); }, degrees, duration);
}

// A Quat carries no count of turns, so a target equal to the start rotation does not move at all.
// Full spins need the overload that takes degrees.
TweenHandle Tweens::rotateTo(Transform& target, const Quat& rotation, float duration) {
    Transform* t = &target;
    return playOnTransform<Quat>(
        target, [t] { return t->rotation(); }, [t](const Quat& value) { t->setRotation(value); }, rotation,
        duration);
}

// From a local yaw of 30, a target of 390 makes one full turn and ends in the pose it began with.
TweenHandle Tweens::localRotateTo(Transform& target, const Vec3& degrees, float duration) {
    Transform* t = &target;
    return playOnTransform<Vec3>(
        target, [t] { return eulerAnglesOf(t->localRotation()); },
        [t](const Vec3& value) { t->setLocalRotation(eulerDegrees(value)); }, degrees, duration);
}

TweenHandle Tweens::localRotateTo(Transform& target, const Quat& rotation, float duration) {
    Transform* t = &target;
    return playOnTransform<Quat>(
        target, [t] { return t->localRotation(); }, [t](const Quat& value) { t->setLocalRotation(value); },
        rotation, duration);
}

TweenHandle Tweens::scaleTo(Transform& target, const Vec3& scale, float duration) {
    Transform* t = &target;
    return playOnTransform<Vec3>(
        target, [t] { return t->localScale(); }, [t](const Vec3& value) { t->setLocalScale(value); }, scale,
        duration);
}

TweenHandle Tweens::punchScale(Transform& target, const Vec3& punch, float duration, int vibrato,
                               float elasticity) {
    Transform* t = &target;
    // The two closures are stored separately, so they share the start through a pointer; captured
    // by value, `apply` would keep the initial 1 whatever `capture` read. With a start scale of 2
    // on each axis, an offset of (0.5, 0, 0) shows (2.5, 2, 2).
    auto start = std::make_shared<Vec3>(1.0f);
    return playPath(
        target, [t, start] { *start = t->localScale(); },
        [t, start](const Vec3& offset) { t->setLocalScale(*start + offset); },
        [punch, vibrato, elasticity] { return ShakePath::punch(punch, vibrato, elasticity); }, duration);
}

TweenHandle Tweens::shakePosition(Transform& target, float duration, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut, ShakeRandomness mode) {
    Transform* t = &target;
    auto start = std::make_shared<Vec3>(0.0f);
    // `[=]` copies the vector that `strength` refers to, not the reference. The overload below
    // passes a temporary that is gone once the builder returns, so a capture by reference would
    // dangle.
    return playPath(
        target, [t, start] { *start = t->localPosition(); },
        [t, start](const Vec3& offset) { t->setLocalPosition(*start + offset); },
        [=] { return ShakePath::shake(strength, vibrato, randomness, fadeOut, mode); }, duration);
}

TweenHandle Tweens::shakePosition(Transform& target, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut, ShakeRandomness mode) {
    // Building the Vec3 explicitly selects the vector overload instead of calling this one again;
    // a strength of 0.5 becomes (0.5, 0.5, 0.5).
    return shakePosition(target, duration, Vec3(strength), vibrato, randomness, fadeOut, mode);
}

TweenHandle Tweens::shakeRotation(Transform& target, float duration, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut, ShakeRandomness mode) {
    Transform* t = &target;
    auto start = std::make_shared<Quat>(identityQuat());
    // The offset is multiplied on the right, so it turns the object about its own axes as they
    // stand in the start pose; the other order would turn it about its parent's axes.
    return playPath(
        target, [t, start] { *start = t->localRotation(); },
        [t, start](const Vec3& offset) {
            // At the end of the path the offset is exactly zero: restore the start rotation as it was.
            t->setLocalRotation(offset == Vec3(0.0f) ? *start : *start * eulerDegrees(offset));
        },
        [=] { return ShakePath::shake(strength, vibrato, randomness, fadeOut, mode); }, duration);
}

TweenHandle Tweens::shakeRotation(Transform& target, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut, ShakeRandomness mode) {
    return shakeRotation(target, duration, Vec3(strength), vibrato, randomness, fadeOut, mode);
}

// The getter just returns the captured `from`. No link is set, so a caller whose `onValue` uses an
// object that may die first has to link or kill the tween through the returned handle.
TweenHandle Tweens::valueTo(float from, float to, float duration, std::function<void(float)> onValue) {
    return playValue<float>([from] { return from; }, std::move(onValue), to, duration);
}

// The callback runs at each step even if the rounded number has not changed, so going from 0 to 3
// over many frames repeats each number.
TweenHandle Tweens::valueTo(int from, int to, float duration, std::function<void(int)> onValue) {
    return playValue<int>([from] { return from; }, std::move(onValue), to, duration);
}

// `get` is stored, not called here: if the value is 2 now and 5 when the delay ends, the tween
// runs from 5.
TweenHandle Tweens::to(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    return playValue<float>(std::move(get), std::move(set), end, duration);
}

TweenHandle Tweens::to(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                       float duration) {
    return playValue<Vec3>(std::move(get), std::move(set), end, duration);
}

// Repeats the steps of play() because that would return a TweenHandle, and the caller needs a
// SequenceHandle to fill the sequence.
SequenceHandle Tweens::sequence() {
    auto sequence = std::make_shared<Sequence>();
    Engine::current().system<TweenSystem>().add(sequence);
    return SequenceHandle(sequence);
}

// Relies on the links set by playOnTransform and playPath, so valueTo and `to` tweens are not
// reached unless their caller linked them.
int Tweens::kill(const Object& target, bool complete) {
    return Engine::current().system<TweenSystem>().kill(target, complete);
}

} // namespace engine
