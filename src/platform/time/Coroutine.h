#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Waits a timed sequence can make between frames. Except WaitForFixedUpdate, a sequence resumes in
// the pass after Update of the first frame in which its wait is over.

// Counted from the game time when awaited (the step's time inside a physics step).
struct WaitForSeconds {
    float seconds; // game time (scaled)
};
// Counted from the real time when awaited.
struct WaitForSecondsRealtime {
    float seconds; // real time (ignores the time scale)
};
// Resumes at the next pass after Update, which, when awaited before it (in Start, in Update, or in a
// sequence started there), comes later in the same frame.
struct WaitForNextFrame {};
// Also after that step's trigger hooks; never while the time scale is 0, when no steps run.
struct WaitForFixedUpdate {}; // resumes after the next physics step
// Checks `condition` once per frame, in the pass after Update; an empty condition counts as met.
struct WaitUntil {
    std::function<bool()> condition;
};

// A timed sequence: a C++20 coroutine that a component starts with startCoroutine. Each co_await of a
// wait above suspends it until the engine resumes it in a later frame; `co_await otherSequence()`
// runs a nested sequence to its end first.
class Coroutine {
public:
    // The machinery the compiler calls; each await_transform records what the sequence waits for.
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, GameTime, RealTime, NextFrame, FixedUpdate, Condition, Nested };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::function<bool()> condition;
        Handle nested;       // the sequence this one waits on
        Handle continuation; // the sequence waiting on this one

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(WaitForNextFrame) {
            wait = WaitKind::NextFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForFixedUpdate) {
            wait = WaitKind::FixedUpdate;
            return {};
        }
        std::suspend_always await_transform(WaitUntil waitUntil) {
            wait = WaitKind::Condition;
            condition = std::move(waitUntil.condition);
            return {};
        }
        std::suspend_always await_transform(Coroutine&& inner);
    };

    // An empty sequence; starting it does nothing and gives an empty handle.
    Coroutine() = default;
    // A sequence owns its frame until it is started (or released); destroying it unstarted drops it.
    Coroutine(Coroutine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { destroy(); }

    // Gives up ownership of the frame (the scheduler takes it).
    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Coroutine(Handle handle) : m_handle(handle) {}
    void destroy() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// Names one started sequence. It stays true after the sequence finished or was stopped (ask
// Component::isRunning); it is false when empty: a sequence that ended before its first wait, or
// after reset() or stopCoroutine.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    // Made by the scheduler; ids are unique per scheduler and never reused.
    explicit CoroutineHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t id() const { return m_id; }
    // True when the handle names a sequence, running or not.
    explicit operator bool() const { return m_id != 0; }
    // Empties the handle; the sequence itself runs on.
    void reset() { m_id = 0; }
    bool operator==(const CoroutineHandle&) const = default;

private:
    std::uint64_t m_id = 0;
};

} // namespace engine
