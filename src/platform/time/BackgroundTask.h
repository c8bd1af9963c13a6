#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// Runs `task` on a thread of its own and returns its future. A browser page has no threads: there
// the task runs at once, before this returns, and its future is ready.
template <class Task>
std::future<std::invoke_result_t<Task>> runInBackground(Task task) {
#ifdef __EMSCRIPTEN__
    std::packaged_task<std::invoke_result_t<Task>()> packaged(std::move(task));
    std::future<std::invoke_result_t<Task>> result = packaged.get_future();
    packaged();
    return result;
#else
    return std::async(std::launch::async, std::move(task));
#endif
}

} // namespace engine
