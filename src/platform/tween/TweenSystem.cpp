#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace engine {
namespace {

bool finished(const std::shared_ptr<Tween>& tween) {
    return tween->isNested() || !tween->isActive();
}

} // namespace

void TweenSystem::add(std::shared_ptr<Tween> tween) {
    const Clocks& clocks = Engine::current().clocks();
    tween->m_lastGameTime = clocks.time;
    tween->m_lastRealTime = clocks.unscaledTime;
    m_added.push_back(std::move(tween));
}

void TweenSystem::adoptAdded() {
    for (auto& tween : m_added) {
        m_tweens.push_back(std::move(tween));
    }
    m_added.clear();
}

void TweenSystem::fixedStep(float dt) {
    adoptAdded();
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Tested before the handle is copied: nearly every tween plays per frame.
        if (!m_tweens[i]->updatesOnFixedStep()) {
            continue;
        }
        const std::shared_ptr<Tween> tween = m_tweens[i]; // a callback may make tweens and grow the list
        if (!finished(tween)) {
            tween->advance(dt);
        }
    }
}

void TweenSystem::lateUpdate(float /*dt*/) {
    // Each tween measures its own step from the clocks: a tween made mid-frame has lived for less
    // than the frame, and one switched to real time mid-play must not jump.
    const Clocks& clocks = Engine::current().clocks();
    adoptAdded();
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<Tween> tween = m_tweens[i]; // a callback may make tweens and grow the list
        if (finished(tween)) {
            continue;
        }
        const double step = tween->ignoresTimeScale() ? clocks.unscaledTime - tween->m_lastRealTime
                                                      : clocks.time - tween->m_lastGameTime;
        tween->m_lastGameTime = clocks.time;
        tween->m_lastRealTime = clocks.unscaledTime;
        // Still clocked above, so a tween switched back to frames does not jump.
        if (!tween->updatesOnFixedStep()) {
            tween->advance(step);
        }
    }
    std::erase_if(m_tweens, finished);
}

int TweenSystem::activeCount() const {
    const auto active = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& tween) { return !finished(tween); });
    };
    return static_cast<int>(active(m_tweens) + active(m_added));
}

void TweenSystem::killAll(bool complete) {
    adoptAdded();
    // Completion callbacks may make new tweens; those are left alone.
    const std::vector<std::shared_ptr<Tween>> playing = m_tweens;
    for (const auto& tween : playing) {
        if (finished(tween)) {
            continue;
        }
        if (complete) {
            tween->complete();
        }
        tween->kill();
    }
}

int TweenSystem::kill(const Object& target, bool complete) {
    adoptAdded();
    const std::vector<std::shared_ptr<Tween>> playing = m_tweens;
    int killed = 0;
    for (const auto& tween : playing) {
        if (finished(tween) || !tween->m_linked || tween->m_link != target.lifeToken()) {
            continue;
        }
        if (complete) {
            tween->complete();
        }
        tween->kill();
        ++killed;
    }
    return killed;
}

} // namespace engine
