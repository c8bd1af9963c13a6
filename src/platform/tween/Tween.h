#pragma once

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart,     // from the start values again
    Yoyo,        // backwards and forwards in turn
    Incremental, // on from where the last loop ended, by the same change (sequences restart)
};

// One timed animation: after a delay it plays its duration once per loop, shaping time with an
// easing curve, and calls back on every update and once on completion. Tweens are made by the
// builders in Tweens and driven by the TweenSystem (or by the Sequence that holds them); game code
// holds them through handles. A tween bound to a scene object dies silently with it.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Seconds to wait before the tween starts; start values are captured when it ends.
    void setDelay(float seconds);
    // The curve shaping each loop; Unset picks the tween's default curve.
    void setEase(Ease curve);
    // Plays `loops` loops (-1 or any negative: endlessly; 0 counts as 1) of the given type.
    void setLoops(int loops, LoopType type);
    // The end value counts as an offset from the start value.
    void setRelative(bool relative) { m_relative = relative; }
    // Advances on real time instead of game time, so the time scale does not slow it (menus).
    void setIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    // Advances in the physics steps, by the fixed step, instead of once per frame (see
    // TweenSystem::fixedStep); real time is then ignored.
    void setFixedStep(bool fixed) { m_fixedStep = fixed; }
    // Called after every update of the animated value.
    void setOnUpdate(std::function<void()> callback) { m_onUpdate = std::move(callback); }
    // Called once when the tween reaches its end (not when it is killed).
    void setOnComplete(std::function<void()> callback) { m_onComplete = std::move(callback); }
    // Binds the tween to `target`: once the target is destroyed the tween dies without a callback.
    void setLink(const Object& target);
    // A paused tween keeps its place and ignores time until it is played again.
    void setPaused(bool paused) { m_paused = paused; }
    // Come-from mode: the value jumps to the end value now and the tween plays back to where it was.
    // Call before the tween starts (and after setRelative, which it takes into account).
    void from();

    // The settings above, as they stand.
    float delay() const { return static_cast<float>(m_delay); }
    // Length of one loop in seconds.
    float duration() const { return static_cast<float>(m_duration); }
    int loops() const { return m_loops; }
    LoopType loopType() const { return m_loopType; }
    // The curve in use: the chosen one, or the tween's default when none was chosen.
    Ease ease() const { return m_ease == Ease::Unset ? defaultEase() : m_ease; }
    bool relative() const { return m_relative; }
    bool ignoresTimeScale() const { return m_ignoreTimeScale; }
    bool updatesOnFixedStep() const { return m_fixedStep; }
    bool isPaused() const { return m_paused; }
    // True once the delay is over and the start values were captured.
    bool isStarted() const { return m_started; }
    // Reached its end (inside a sequence: until the sequence plays it again).
    bool isComplete() const { return m_completed; }
    // Killed by hand or because its target was destroyed.
    bool isKilled() const { return m_killed; }
    // True when the tween was put inside a sequence, which then drives it.
    bool isNested() const { return m_nested; }
    // Neither completed nor killed, and its target (if bound) still exists.
    bool isActive() const { return !m_completed && !m_killed && !targetGone(); }
    // Seconds from the start to the end: delay plus every loop (an endless tween counts one loop).
    double span() const;
    // True when the tween is bound to a scene object that no longer exists.
    virtual bool targetGone() const;

    // Advances the tween by `seconds` of its clock; nothing happens while it is paused.
    void advance(double seconds);
    // Shows the tween `elapsed` seconds after it began (delay included), forwards or backwards.
    // With `forceEnd` the tween shows its end and completes.
    void goTo(double elapsed, bool forceEnd = false);
    // Jumps to the end (for an endless tween: the end of its current loop) and completes once.
    void complete();
    // Stops the tween where it is, without completion.
    void kill() { m_killed = true; }

protected:
    explicit Tween(double duration);

    // The tween begins playing: capture the start values.
    virtual void begin() {}
    // Shows the value `eased` of the way through loop `loop` (0 based; eased may leave [0, 1]).
    virtual void applyAt(std::int64_t loop, float eased) = 0;
    // Sets the come-from start value and shows it; false when the tween has no come-from mode.
    virtual bool beginFrom() { return false; }
    virtual Ease defaultEase() const { return kDefaultEase; }
    void setDuration(double seconds) { m_duration = seconds; }

private:
    friend class Sequence;
    friend class TweenSystem;

    int playedLoops() const;

    double m_delay = 0.0;
    double m_duration = 0.0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::Unset;
    bool m_relative = false;
    bool m_ignoreTimeScale = false;
    bool m_fixedStep = false;
    bool m_paused = false;
    bool m_started = false;
    bool m_completed = false;
    bool m_killed = false;
    bool m_nested = false;
    bool m_linked = false;
    std::shared_ptr<LifeToken> m_link;
    double m_elapsed = 0.0;
    // The system's clock readings at the last update, so a tween made in the middle of a frame
    // starts counting at the moment it was made.
    double m_lastGameTime = 0.0;
    double m_lastRealTime = 0.0;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onComplete;
};

} // namespace engine
