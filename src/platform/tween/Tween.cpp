#include "platform/tween/Tween.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// Frame lengths are floats summed into the clocks, so a tween of exactly n frames can fall a hair
// short of its end; this keeps it from slipping a whole frame.
constexpr double kTimeTolerance = 1e-6;

// Negative or NaN seconds become 0 with an error: a timing mistake must not freeze or reverse a tween.
double validSeconds(double seconds, const char* what) {
    if (seconds >= 0.0) {
        return seconds;
    }
    Log::error(fmt::format("Tween {} must be zero or more seconds, got {}; using 0", what, seconds));
    return 0.0;
}

// Runs a callback that may replace itself (through a handle) while it runs: it is held aside for the
// call and put back unless a new one was set meanwhile.
void runCallback(std::function<void()>& slot) {
    std::function<void()> callback;
    callback.swap(slot);
    callback();
    if (!slot) {
        slot.swap(callback);
    }
}

} // namespace

Tween::Tween(double duration) : m_duration(validSeconds(duration, "duration")) {}

void Tween::setDelay(float seconds) {
    m_delay = validSeconds(seconds, "delay");
}

void Tween::setEase(Ease curve) {
    m_ease = curve;
}

void Tween::setLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? -1 : std::max(loops, 1);
    m_loopType = type;
}

void Tween::setLink(const Object& target) {
    m_link = target.lifeToken();
    m_linked = true;
}

void Tween::from() {
    if (m_started) {
        Log::error("Tween come-from mode must be set before the tween starts; ignored");
        return;
    }
    if (targetGone()) {
        return;
    }
    if (!beginFrom()) {
        Log::error("This tween has no come-from mode; ignored");
    }
}

bool Tween::targetGone() const {
    return m_linked && m_link->object == nullptr;
}

int Tween::playedLoops() const {
    // Inside a sequence an endless tween plays once: the sequence needs a finite timeline.
    return m_loops < 0 && m_nested ? 1 : m_loops;
}

double Tween::span() const {
    return m_delay + m_duration * std::max(m_loops, 1);
}

void Tween::advance(double seconds) {
    if (m_paused || m_killed || m_completed) {
        return;
    }
    goTo(m_elapsed + std::max(seconds, 0.0));
}

void Tween::goTo(double elapsed, bool forceEnd) {
    if (m_killed) {
        return;
    }
    if (targetGone()) {
        m_killed = true;
        return;
    }
    m_elapsed = elapsed;
    if (!m_started) {
        if (elapsed + kTimeTolerance < m_delay && !forceEnd) {
            return;
        }
        m_started = true;
        begin();
        if (m_killed) {
            return;
        }
    }

    const int loops = playedLoops();
    const double position = std::max(0.0, elapsed - m_delay);
    bool atEnd = forceEnd;
    if (loops > 0 && position + kTimeTolerance >= m_duration * loops) {
        atEnd = true;
    }

    std::int64_t loop = 0;
    double fraction = 1.0;
    if (m_duration > 0.0) {
        loop = static_cast<std::int64_t>(std::floor(position / m_duration));
        fraction = position / m_duration - static_cast<double>(loop);
    }
    if (atEnd) {
        // The last loop's end; an endless tween completed by hand ends its current loop, unless it
        // was exactly on a loop boundary.
        if (loops > 0) {
            loop = loops - 1;
        } else if (fraction == 0.0 && loop > 0) {
            --loop;
        }
        fraction = 1.0;
    }
    if (m_loopType == LoopType::Yoyo && loop % 2 == 1) {
        fraction = 1.0 - fraction;
    }

    applyAt(loop, evaluateEase(ease(), static_cast<float>(fraction)));
    if (m_killed || targetGone()) {
        return;
    }
    if (m_onUpdate) {
        runCallback(m_onUpdate);
        if (m_killed) {
            return;
        }
    }
    if (atEnd && !m_completed) {
        m_completed = true;
        if (m_onComplete) {
            runCallback(m_onComplete);
        }
    } else if (!atEnd) {
        // A sequence playing this tween again re-arms its completion.
        m_completed = false;
    }
}

void Tween::complete() {
    if (!isActive()) {
        return;
    }
    if (m_nested) {
        Log::error("A tween inside a sequence completes with its sequence; ignored");
        return;
    }
    goTo(std::max(m_elapsed, m_delay), true);
}

} // namespace engine
