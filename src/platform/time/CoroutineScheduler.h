#pragma once

#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Runs the timed sequences and delayed calls of all components.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Takes the sequence and runs it until its first wait; an empty handle when it already ended.
    CoroutineHandle start(Component& owner, Coroutine sequence);
    // Stops the sequence, destroying its frames; empty, finished and unknown handles are ignored. A
    // sequence that stops itself ends at its next wait.
    void stop(CoroutineHandle handle);
    // Stops every sequence `owner` started.
    void stopAll(const Component& owner);
    // True until the sequence has finished or was stopped; false for an empty handle.
    bool isRunning(CoroutineHandle handle) const;
    // The number of sequences of all components that have neither finished nor been stopped.
    int runningCount() const;

    // Queues a call of owner.invokeByName(method) for the game time `at` (seconds, on the clock of
    // Time::timeAsDouble); a time already past runs in the next pass.
    void invoke(Component& owner, std::string_view method, double at);
    // Drops the pending calls of `method` on `owner`.
    void cancelInvoke(const Component& owner, std::string_view method);
    // Drops every pending call on `owner`.
    void cancelAllInvokes(const Component& owner);
    // True while a call of `method` on `owner` is pending.
    bool isInvoking(const Component& owner, std::string_view method) const;

    // Resumes the sequences whose wait is over and runs the due delayed calls (after Update), earliest
    // first; sequences started and calls queued during the pass wait for a later one.
    void resumeFrame(const Clocks& clocks);
    // Resumes the sequences waiting for the end of a physics step.
    void resumeFixedStep();
    // Drops everything owned by a component that is going away.
    void ownerGone(const Component& owner);
    // Drops every sequence and pending call without running them.
    void clear();

private:
    struct Running {
        std::uint64_t id;
        std::shared_ptr<LifeToken> owner;
        Coroutine::Handle root;
        bool executing = false;
        bool stopRequested = false;
    };
    struct PendingInvoke {
        std::shared_ptr<LifeToken> owner;
        std::string method;
        double at;
        std::uint64_t order;
    };

    static Coroutine::Handle innermost(Coroutine::Handle handle);
    bool isDue(const Running& entry, const Clocks& clocks, bool fixedStep) const;
    void step(Running& entry);
    void destroyFrames(Running& entry);
    void compact();

    std::vector<std::unique_ptr<Running>> m_running;
    std::vector<PendingInvoke> m_invokes;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_nextInvokeOrder = 1;
};

} // namespace engine
