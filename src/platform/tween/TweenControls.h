#pragma once

#include "platform/tween/Tween.h"

#include <functional>
#include <memory>

namespace engine {

// The settings and controls shared by TweenHandle and SequenceHandle. A handle does not keep its
// tween alive: once the tween completes, is killed or loses its target, every call on the handle
// does nothing and isActive() is false. Setters return the handle, so they chain:
//   Tweens::moveTo(t, p, 1.0f).setDelay(0.5f).setEase(Ease::OutBack).onComplete([] { ... });
template <typename Self>
class TweenControls {
public:
    // True while the tween plays or waits: not completed, not killed, its target still there.
    bool isActive() const {
        const auto tween = m_tween.lock();
        return tween && tween->isActive();
    }
    // True while the tween is active and not paused.
    bool isPlaying() const {
        const auto tween = m_tween.lock();
        return tween && tween->isActive() && !tween->isPaused();
    }

    // Waits `seconds` before starting; start values are captured after the wait.
    Self& setDelay(float seconds) {
        return with([&](Tween& tween) { tween.setDelay(seconds); });
    }
    // The easing curve; Ease::Unset keeps the default.
    Self& setEase(Ease curve) {
        return with([&](Tween& tween) { tween.setEase(curve); });
    }
    // Plays `loops` times (-1: endlessly) in the given way.
    Self& setLoops(int loops, LoopType type = LoopType::Restart) {
        return with([&](Tween& tween) { tween.setLoops(loops, type); });
    }
    // Called once when the tween reaches its end; never when it is killed.
    Self& onComplete(std::function<void()> callback) {
        return with([&](Tween& tween) { tween.setOnComplete(std::move(callback)); });
    }
    // Called after every update of the tweened value.
    Self& onUpdate(std::function<void()> callback) {
        return with([&](Tween& tween) { tween.setOnUpdate(std::move(callback)); });
    }
    // The end value is an offset from the start value (for rotations: applied after it).
    Self& setRelative(bool relative = true) {
        return with([&](Tween& tween) { tween.setRelative(relative); });
    }
    // Plays on real time, unaffected by the time scale (menus, pause screens).
    Self& setIgnoreTimeScale(bool ignore = true) {
        return with([&](Tween& tween) { tween.setIgnoreTimeScale(ignore); });
    }
    // Plays in the physics steps, by the fixed step of game time, instead of once per frame: a
    // kinematic body it moves then travels the same distance in every step, so the bodies resting on
    // it feel its true speed (moving platforms). Frames without a physics step do not move it. Inside
    // a sequence only the sequence's own setting counts.
    Self& setFixedUpdate(bool fixed = true) {
        return with([&](Tween& tween) { tween.setFixedStep(fixed); });
    }
    // The tween dies silently once `target` is destroyed (transform tweens are bound already).
    Self& setLink(const Object& target) {
        return with([&](Tween& tween) { tween.setLink(target); });
    }
    // Come-from mode: jumps to the end value now and plays back to the current value.
    Self& from() {
        return with([](Tween& tween) { tween.from(); });
    }
    // Holds the tween where it is; time passing meanwhile is not made up later.
    Self& pause() {
        return with([](Tween& tween) { tween.setPaused(true); });
    }
    // Resumes a paused tween.
    Self& play() {
        return with([](Tween& tween) { tween.setPaused(false); });
    }

    // Stops the tween where it is; with `complete` it first jumps to its end and completes.
    void kill(bool complete = false) {
        if (const auto tween = m_tween.lock()) {
            if (complete) {
                tween->complete();
            }
            tween->kill();
        }
    }
    // Jumps to the end and completes (once).
    void complete() {
        if (const auto tween = m_tween.lock()) {
            tween->complete();
        }
    }

    // The tween, or null once nothing holds it any more.
    std::shared_ptr<Tween> tween() const { return m_tween.lock(); }

protected:
    TweenControls() = default;
    explicit TweenControls(const std::shared_ptr<Tween>& tween) : m_tween(tween) {}

private:
    template <typename Change>
    Self& with(Change&& change) {
        if (const auto tween = m_tween.lock()) {
            change(*tween);
        }
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<Tween> m_tween;
};

} // namespace engine
