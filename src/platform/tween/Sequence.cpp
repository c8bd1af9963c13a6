/*
 * Builds a time-ordered list of child tweens and callbacks, then plays it by moving a position
 * along it. The adding methods work only until the sequence starts. While playing, applyAt turns
 * eased progress into a position, moveTo sweeps the items in the direction of travel, and visit
 * fires a callback or hands a child its local time. The last position, the last loop and each
 * child's last local time are remembered between steps, so unchanged children are skipped.
 */
#include "platform/tween/Sequence.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace engine {

Sequence::Sequence() : Tween(0.0) {}

bool Sequence::acceptsChanges() const {
    if (isStarted()) {
        Log::error("A sequence cannot change once it has started playing; ignored");
        return false;
    }
    return true;
}

void Sequence::insertInTimeOrder(Item item) {
    // After the items of the same time, so that what was added first also runs first.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item.at,
                                     [](double time, const Item& other) { return time < other.at; });
    m_items.insert(at, std::move(item));
}

void Sequence::extendTo(double end) {
    setDuration(std::max(static_cast<double>(duration()), end));
}

bool Sequence::add(double at, const std::shared_ptr<Tween>& tween) {
    if (!acceptsChanges()) {
        return false;
    }
    if (!tween || !tween->isActive()) {
        Log::error("A sequence cannot take a tween that is gone; ignored");
        return false;
    }
    if (tween->isStarted() || tween->isNested()) {
        Log::error(
            "A sequence can only take a tween that has not started and is in no other sequence; ignored");
        return false;
    }
    // contains() also matches the sequence it is called on, so adding a sequence to itself is
    // refused here too; a cycle would make playback recurse without end.
    if (auto* nested = dynamic_cast<const Sequence*>(tween.get());
        nested != nullptr && nested->contains(this)) {
        Log::error("A sequence cannot contain itself; ignored");
        return false;
    }
    tween->m_nested = true;
    insertInTimeOrder(Item{at, tween, {}});
    // join() starts from here, so it also follows an insert(); callbacks and intervals leave it
    // alone.
    m_lastStart = at;
    extendTo(at + tween->span());
    return true;
}

bool Sequence::append(const std::shared_ptr<Tween>& tween) {
    return add(duration(), tween);
}

bool Sequence::join(const std::shared_ptr<Tween>& tween) {
    return add(m_lastStart, tween);
}

bool Sequence::insert(float at, const std::shared_ptr<Tween>& tween) {
    return add(std::max(at, 0.0f), tween);
}

void Sequence::appendInterval(float seconds) {
    if (acceptsChanges()) {
        extendTo(duration() + std::max(seconds, 0.0f));
    }
}

void Sequence::appendCallback(std::function<void()> callback) {
    insertCallback(duration(), std::move(callback));
}

void Sequence::insertCallback(float at, std::function<void()> callback) {
    if (!acceptsChanges()) {
        return;
    }
    const double time = std::max(at, 0.0f);
    insertInTimeOrder(Item{time, nullptr, std::move(callback)});
    extendTo(time);
}

bool Sequence::targetGone() const {
    if (Tween::targetGone()) {
        return true;
    }
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const Item& item) { return item.tween && item.tween->targetGone(); });
}

bool Sequence::contains(const Tween* tween) const {
    if (tween == this) {
        return true;
    }
    return std::any_of(m_items.begin(), m_items.end(), [&](const Item& item) {
        const auto* nested = dynamic_cast<const Sequence*>(item.tween.get());
        return item.tween.get() == tween || (nested != nullptr && nested->contains(tween));
    });
}

void Sequence::applyAt(std::int64_t loop, float eased) {
    const double length = duration();
    if (m_lastLoop >= 0 && loop != m_lastLoop) {
        // Finish the loop that was playing at the boundary it ends on, then rewind for a restart.
        const bool yoyo = loopType() == LoopType::Yoyo;
        // Odd yoyo loops run backwards and so end at 0. Going all the way first lets end values
        // that a long frame would skip still be shown.
        moveTo(yoyo && m_lastLoop % 2 == 1 ? 0.0 : length);
        if (!yoyo && !isKilled()) {
            // -1 lies before every item, as the earliest start time is 0, so a callback at 0 fires
            // again in the new loop.
            moveTo(-1.0);
        }
    }
    m_lastLoop = loop;
    if (!isKilled()) {
        // An ease that overshoots is held at the timeline's ends.
        moveTo(std::clamp(static_cast<double>(eased) * length, 0.0, length));
    }
}

void Sequence::moveTo(double position) {
    const bool forward = position >= m_position;
    if (forward) {
        for (std::size_t i = 0; i < m_items.size() && !isKilled(); ++i) {
            visit(m_items[i], position, true);
        }
    } else {
        // Backwards the last children go first, so the earliest one's start values are shown last.
        for (std::size_t i = m_items.size(); i-- > 0 && !isKilled();) {
            visit(m_items[i], position, false);
        }
    }
    // Set after the sweep, because visit() compares each callback's time with the position before
    // it.
    m_position = position;
}

void Sequence::visit(Item& item, double position, bool forward) {
    if (!item.tween) {
        // Going from 0.9 to 1.1 fires a callback at 1.0; the next step starts at 1.1, so it fires
        // once per forward pass.
        if (forward && m_position < item.at && item.at <= position && item.callback) {
            item.callback();
        }
        return;
    }
    Tween& child = *item.tween;
    if (child.isKilled()) {
        return;
    }
    if (position < item.at) {
        // Not reached yet: a child that already played goes back to its start values.
        if (child.isStarted() && item.lastLocal != 0.0) {
            child.goTo(0.0);
            item.lastLocal = 0.0;
        }
        return;
    }
    // A child at 1 with a span of 0.5 gets 0.5 at position 2, however far the step jumped, and is
    // then left alone until the position moves back into it.
    const double local = std::min(position - item.at, child.span());
    if (local != item.lastLocal) {
        item.lastLocal = local;
        child.goTo(local);
        if (child.targetGone()) {
            kill();
        }
    }
}

} // namespace engine
