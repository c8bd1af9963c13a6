/*
 * Records in the promise what a suspended sequence waits for; a timed wait becomes an absolute
 * deadline, so checking it later is one comparison.
 */
#include "platform/time/Coroutine.h"

#include "platform/time/Time.h"

namespace engine {

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds waitFor) {
    wait = WaitKind::GameTime;
    until = Time::timeAsDouble() + static_cast<double>(waitFor.seconds);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime waitFor) {
    wait = WaitKind::RealTime;
    until = static_cast<double>(Time::realtimeSinceStartup()) + static_cast<double>(waitFor.seconds);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(Coroutine&& inner) {
    wait = WaitKind::Nested;
    // Releasing takes the frame from `inner`, whose destructor would otherwise destroy it.
    nested = inner.release();
    nested.promise().continuation = Handle::from_promise(*this);
    return {};
}

} // namespace engine
