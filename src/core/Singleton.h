#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace ka {

// Singleton: base of a plain (non-scene) object with one instance per type T for the whole run, made
// with T's parameterless constructor on first use (its namesake Core::Singleton, in CoreSingleton.h,
// is a scene component that is only looked up). T may keep its constructor private and befriend
// Singleton<T>.
template <typename T>
class Singleton {
public:
    // The instance, made on first use; safe to call from any thread.
    static T& Instance() {
        T* current = _instance.load(std::memory_order_acquire);
        if (current == nullptr) {
            std::lock_guard lock(_lock);
            current = _instance.load(std::memory_order_relaxed);
            if (current == nullptr) {
                s_owned.reset(new T());
                current = s_owned.get();
                _instance.store(current, std::memory_order_release);
            }
        }
        return *current;
    }

protected:
    Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex _lock;
    static inline std::unique_ptr<T> s_owned;
};

} // namespace ka
