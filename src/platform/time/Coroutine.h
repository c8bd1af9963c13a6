#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Waits a timed sequence can make between frames.
struct WaitForSeconds {
    float seconds; // game time (scaled)
};
struct WaitForSecondsRealtime {
    float seconds; // real time (ignores the time scale)
};
struct WaitForNextFrame {};
struct WaitForFixedUpdate {}; // resumes after the next physics step
struct WaitUntil {
    std::function<bool()> condition;
};

// A timed sequence: a C++20 coroutine that a component starts with startCoroutine. Each co_await of a
// wait above suspends it until the engine resumes it in a later frame; `co_await otherSequence()`
// runs a nested sequence to its end first.
class Coroutine {
public:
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

    Coroutine() = default;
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

// Names one running sequence; false once it finished or was stopped.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    void reset() { m_id = 0; }
    bool operator==(const CoroutineHandle&) const = default;

private:
    std::uint64_t m_id = 0;
};

} // namespace engine
