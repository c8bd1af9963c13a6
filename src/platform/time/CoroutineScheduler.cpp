/*
 * Runs started sequences and delayed method calls on behalf of components. A sequence runs to its
 * first wait as soon as it is started; after that the frame pass or the fixed-step pass finds its
 * innermost frame, asks whether that wait is over and resumes it. Nested sequences form a chain
 * linked through their promises, and the scheduler owns every frame in it. Stopping a sequence
 * that is executing only sets a flag, and its frames are destroyed once control is back in the
 * scheduler. Finished entries stay in the list with an empty root until the end of the next frame
 * pass.
 */
#include "platform/time/CoroutineScheduler.h"

#include "platform/scene/Component.h"

#include <algorithm>

namespace engine {

CoroutineScheduler::~CoroutineScheduler() {
    clear();
}

Coroutine::Handle CoroutineScheduler::innermost(Coroutine::Handle handle) {
    while (handle && handle.promise().wait == Coroutine::WaitKind::Nested && handle.promise().nested) {
        handle = handle.promise().nested;
    }
    return handle;
}

CoroutineHandle CoroutineScheduler::start(Component& owner, Coroutine sequence) {
    Coroutine::Handle root = sequence.release();
    if (!root) {
        return {};
    }
    auto entry = std::make_unique<Running>(Running{m_nextId++, owner.lifeToken(), root});
    // This reference must outlive the push_back here and others made while the sequence runs, when
    // it starts more sequences. It does, because the list holds pointers and growing it does not
    // move the entries.
    Running& running = *entry;
    const CoroutineHandle handle(running.id);
    m_running.push_back(std::move(entry));
    step(running);
    // A sequence that ended or was stopped before its first wait has no live entry any more, so
    // the caller gets an empty handle.
    return isRunning(handle) ? handle : CoroutineHandle{};
}

// Resumes the innermost waiting frame. A frame that finishes resumes its caller in the same step, and
// a frame that starts a nested sequence runs that one to its first wait at once.
void CoroutineScheduler::step(Running& entry) {
    entry.executing = true;
    Coroutine::Handle current = innermost(entry.root);
    // Clears the wait that has just ended; the resumed code records a new one at its next
    // co_await.
    current.promise().wait = Coroutine::WaitKind::None;
    current.resume();
    while (!entry.stopRequested) {
        if (current.done()) {
            Coroutine::Handle caller = current.promise().continuation;
            if (!caller) {
                break;
            }
            current.destroy();
            // The finished frame is gone, so the link to it must go too, or innermost and
            // destroyFrames would follow a dangling handle.
            caller.promise().nested = {};
            caller.promise().wait = Coroutine::WaitKind::None;
            current = caller;
            current.resume();
        } else if (current.promise().wait == Coroutine::WaitKind::Nested) {
            current = current.promise().nested;
            current.resume();
        } else {
            break;
        }
    }
    entry.executing = false;
    // Frames can be destroyed now that none of them is on the call stack. This also carries out a
    // stop requested by the sequence itself while it ran.
    if (entry.stopRequested || entry.root.done()) {
        destroyFrames(entry);
    }
}

void CoroutineScheduler::destroyFrames(Running& entry) {
    if (!entry.root) {
        return;
    }
    // Destroy from the innermost frame outward; each frame owns nothing of the others.
    std::vector<Coroutine::Handle> chain;
    for (Coroutine::Handle at = entry.root; at; at = at.promise().nested) {
        chain.push_back(at);
        if (at.done()) {
            break;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        it->destroy();
    }
    // An empty root marks the entry as dead for the passes, the queries and compact.
    entry.root = {};
}

void CoroutineScheduler::stop(CoroutineHandle handle) {
    for (auto& entry : m_running) {
        if (entry->id == handle.id() && entry->root) {
            entry->stopRequested = true;
            // An executing sequence cannot have its frame destroyed under it; step does that after
            // the frame suspends or finishes.
            if (!entry->executing) {
                destroyFrames(*entry);
            }
        }
    }
}

void CoroutineScheduler::stopAll(const Component& owner) {
    for (auto& entry : m_running) {
        if (entry->owner == owner.lifeToken() && entry->root) {
            entry->stopRequested = true;
            if (!entry->executing) {
                destroyFrames(*entry);
            }
        }
    }
}

bool CoroutineScheduler::isRunning(CoroutineHandle handle) const {
    if (!handle) {
        return false;
    }
    return std::any_of(m_running.begin(), m_running.end(), [&](const auto& entry) {
        return entry->id == handle.id() && entry->root && !entry->stopRequested;
    });
}

// The list's size would be too high, since dead entries remain in it until compact runs.
int CoroutineScheduler::runningCount() const {
    return static_cast<int>(std::count_if(m_running.begin(), m_running.end(), [](const auto& entry) {
        return entry->root && !entry->stopRequested;
    }));
}

// Frame lengths are floats summed into the clocks, so a wait of exactly n frames can fall a hair short;
// this tolerance keeps such waits from slipping a whole frame.
constexpr double kWaitTolerance = 1e-6;

// With a deadline of 10.5, a clock at 10.4999995 already counts, as adding the tolerance gives
// 10.5000005. A condition is called only in the frame pass, so physics steps do not evaluate it.
bool CoroutineScheduler::isDue(const Running& entry, const Clocks& clocks, bool fixedStep) const {
    const Coroutine::Handle current = innermost(entry.root);
    const auto& promise = current.promise();
    switch (promise.wait) {
    case Coroutine::WaitKind::GameTime:
        return !fixedStep && clocks.time + kWaitTolerance >= promise.until;
    case Coroutine::WaitKind::RealTime:
        return !fixedStep && clocks.unscaledTime + kWaitTolerance >= promise.until;
    case Coroutine::WaitKind::NextFrame:
    case Coroutine::WaitKind::None:
        return !fixedStep;
    case Coroutine::WaitKind::FixedUpdate:
        return fixedStep;
    case Coroutine::WaitKind::Condition:
        return !fixedStep && (!promise.condition || promise.condition());
    case Coroutine::WaitKind::Nested:
        return false;
    }
    return false;
}

void CoroutineScheduler::resumeFrame(const Clocks& clocks) {
    // Sequences started while resuming have already run to their first wait: skip them this pass.
    const std::size_t count = m_running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexing is needed because a resumed sequence can append to the list, which would
        // invalidate iterators.
        Running& entry = *m_running[i];
        if (!entry.root || entry.stopRequested) {
            continue;
        }
        // The owner's token no longer points to an object, so the frames are dropped without
        // running any more of their code.
        if (entry.owner->object == nullptr) {
            destroyFrames(entry);
            continue;
        }
        if (isDue(entry, clocks, false)) {
            step(entry);
        }
    }

    // Delayed calls due by now, earliest first; calls queued while running wait for a later frame.
    std::vector<PendingInvoke> due;
    // Due calls are moved out of the queue before any of them runs, since a called method may
    // queue or cancel calls and so change m_invokes.
    auto firstLater =
        std::stable_partition(m_invokes.begin(), m_invokes.end(), [&](const PendingInvoke& call) {
            return call.at <= clocks.time + kWaitTolerance;
        });
    due.assign(std::make_move_iterator(m_invokes.begin()), std::make_move_iterator(firstLater));
    m_invokes.erase(m_invokes.begin(), firstLater);
    std::sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        // Equal times fall back to queueing order: calls at 2.0 (order 7), 1.5 (order 9) and 2.0
        // (order 3) run as 9, 3, 7.
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (const PendingInvoke& call : due) {
        // The token is read again for each call, because an earlier call in this pass may have
        // ended the owner.
        if (auto* owner = static_cast<Component*>(call.owner->object)) {
            owner->invokeByName(call.method);
        }
    }
    // Removal waits until here, as erasing inside the loop above would shift the indexes it uses.
    compact();
}

void CoroutineScheduler::resumeFixedStep() {
    const std::size_t count = m_running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& entry = *m_running[i];
        // The clocks can be left at their defaults, because the timed waits are turned down in a
        // fixed step before they are read.
        if (entry.root && !entry.stopRequested && entry.owner->object != nullptr && isDue(entry, {}, true)) {
            step(entry);
        }
    }
}

void CoroutineScheduler::compact() {
    std::erase_if(m_running, [](const auto& entry) { return !entry->root && !entry->executing; });
}

// `at` is a point on the game clock, not a delay. Queueing the same method twice makes two
// separate calls, and cancelInvoke removes both.
void CoroutineScheduler::invoke(Component& owner, std::string_view method, double at) {
    m_invokes.push_back({owner.lifeToken(), std::string(method), at, m_nextInvokeOrder++});
}

void CoroutineScheduler::cancelInvoke(const Component& owner, std::string_view method) {
    std::erase_if(m_invokes, [&](const PendingInvoke& call) {
        return call.owner == owner.lifeToken() && call.method == method;
    });
}

void CoroutineScheduler::cancelAllInvokes(const Component& owner) {
    std::erase_if(m_invokes, [&](const PendingInvoke& call) { return call.owner == owner.lifeToken(); });
}

bool CoroutineScheduler::isInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const PendingInvoke& call) {
        return call.owner == owner.lifeToken() && call.method == method;
    });
}

void CoroutineScheduler::ownerGone(const Component& owner) {
    stopAll(owner);
    cancelAllInvokes(owner);
}

void CoroutineScheduler::clear() {
    for (auto& entry : m_running) {
        if (!entry->executing) {
            destroyFrames(*entry);
        }
    }
    m_running.clear();
    m_invokes.clear();
}

} // namespace engine
