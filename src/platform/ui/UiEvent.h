#pragma once

#include "platform/scene/Object.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The callback list of a widget (a button's click, a slider's new value). Listeners run in the order
// they were added. A listener bound to a scene object with a member function is skipped once that
// object is destroyed, and when the widget's hierarchy is copied a listener bound to an object inside
// the copy calls the copy (as authored scene bindings do); free callables are copied as they are.
template <typename... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a free callable; returns an id for removeListener.
    int addListener(Callback callback) {
        Entry entry;
        entry.id = ++m_nextId;
        entry.free = std::move(callback);
        m_entries.push_back(std::move(entry));
        return m_nextId;
    }
    // Adds `method` called on `target`; returns an id for removeListener.
    template <typename T>
    int addListener(T& target, void (T::*method)(Args...)) {
        Entry entry;
        entry.id = ++m_nextId;
        entry.target = Ref<Object>(static_cast<Object*>(&target));
        entry.bound = [method](Object& object, Args... args) {
            (static_cast<T&>(object).*method)(std::forward<Args>(args)...);
        };
        m_entries.push_back(std::move(entry));
        return m_nextId;
    }
    // Removes the listener with this id; false when there was none.
    bool removeListener(int id) {
        const auto found =
            std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        if (found == m_entries.end()) {
            return false;
        }
        m_entries.erase(found);
        return true;
    }
    void removeAllListeners() { m_entries.clear(); }
    int listenerCount() const { return static_cast<int>(m_entries.size()); }

    // Calls every listener in order. Listeners added or removed meanwhile take effect next time.
    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry& entry : snapshot) {
            if (entry.free) {
                entry.free(args...);
            } else if (Object* object = entry.target.get()) {
                entry.bound(*object, args...);
            }
        }
    }

private:
    struct Entry {
        int id = 0;
        Callback free;
        Ref<Object> target;
        std::function<void(Object&, Args...)> bound;
    };

    std::vector<Entry> m_entries;
    int m_nextId = 0;
};

} // namespace engine
