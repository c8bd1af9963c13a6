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
    void stop(CoroutineHandle handle);
    void stopAll(const Component& owner);
    bool isRunning(CoroutineHandle handle) const;
    int runningCount() const;

    void invoke(Component& owner, std::string_view method, double at);
    void cancelInvoke(const Component& owner, std::string_view method);
    void cancelAllInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view method) const;

    // Resumes the sequences whose wait is over and runs the due delayed calls (after Update).
    void resumeFrame(const Clocks& clocks);
    // Resumes the sequences waiting for the end of a physics step.
    void resumeFixedStep();
    // Drops everything owned by a component that is going away.
    void ownerGone(const Component& owner);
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
