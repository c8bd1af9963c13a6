#pragma once

#include "core/EventID.h"

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace engine {
class Component;
}

namespace ka {

// The listener lists of one bus channel, by event id. An id has an entry only while its list holds at
// least one listener.
//
// Listeners may register and remove listeners of the id being dispatched while a dispatch runs. To keep
// that safe, removal during a dispatch only marks the entry and the list is compacted when the last
// dispatch over it ends; entries live in a deque so that appending never moves the entry being called;
// and a dispatch holds its list alive even if the id's entry leaves the map meanwhile. A dispatch
// therefore calls exactly the listeners that were registered when it began and are still registered
// when their turn comes, in registration order, each once per registration.
template <typename Listener>
class EventListenerTable {
public:
    // Appends `listener` to the list of `id` (no duplicate check).
    void Add(EventID id, Listener listener) {
        std::shared_ptr<List>& list = m_lists[id];
        if (!list) {
            list = std::make_shared<List>();
        }
        list->entries.push_back(Entry{std::move(listener)});
        list->live++;
    }

    // Removes the first registration equal to `listener`; nothing when there is none.
    void Remove(EventID id, const Listener& listener) {
        auto found = m_lists.find(id);
        if (found == m_lists.end()) {
            return;
        }
        std::shared_ptr<List> list = found->second;
        for (std::size_t i = 0; i < list->entries.size(); ++i) {
            if (!list->entries[i].removed && list->entries[i].listener == listener) {
                removeAt(id, list, i);
                return;
            }
        }
    }

    // Calls the listeners of `id` in registration order. A listener that cannot be called or throws is
    // removed, silently, and the others are still called.
    template <typename... Payloads>
    void Dispatch(EventID id, engine::Component* sender, const Payloads&... payloads) {
        auto found = m_lists.find(id);
        if (found == m_lists.end()) {
            return;
        }
        std::shared_ptr<List> list = found->second;
        const std::size_t count = list->entries.size();
        list->dispatching++;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = list->entries[i];
            if (entry.removed) {
                continue;
            }
            bool failed = !entry.listener.canCall();
            if (!failed) {
                try {
                    entry.listener(sender, payloads...);
                } catch (...) {
                    failed = true;
                }
            }
            // The call may itself have removed this registration.
            if (failed && !list->entries[i].removed) {
                removeAt(id, list, i);
            }
        }
        list->dispatching--;
        compact(*list);
    }

    // Removes every listener that is null or whose object is destroyed; callables bound to no object stay.
    void RemoveRedundancies() {
        for (auto it = m_lists.begin(); it != m_lists.end();) {
            std::shared_ptr<List> list = it->second;
            for (std::size_t i = list->entries.size(); i-- > 0;) {
                Entry& entry = list->entries[i];
                if (!entry.removed && (entry.listener.isNull() || entry.listener.isTargetGone())) {
                    markRemoved(*list, i);
                }
            }
            compact(*list);
            it = list->live == 0 ? m_lists.erase(it) : std::next(it);
        }
    }

    // Removes every listener of every id.
    void Clear() {
        for (auto& [id, list] : m_lists) {
            for (std::size_t i = 0; i < list->entries.size(); ++i) {
                if (!list->entries[i].removed) {
                    markRemoved(*list, i);
                }
            }
            compact(*list);
        }
        m_lists.clear();
    }

    // Number of ids that have an entry.
    int IdCount() const { return static_cast<int>(m_lists.size()); }
    // True when `id` has an entry.
    bool Contains(EventID id) const { return m_lists.find(id) != m_lists.end(); }
    // Number of registrations of `id`.
    int ListenerCount(EventID id) const {
        auto found = m_lists.find(id);
        return found == m_lists.end() ? 0 : found->second->live;
    }

private:
    struct Entry {
        Listener listener;
        bool removed = false;
    };
    struct List {
        std::deque<Entry> entries;
        int live = 0;
        int dispatching = 0;
    };

    void markRemoved(List& list, std::size_t index) {
        // The listener object itself stays until compaction: it may be the one running right now.
        list.entries[index].removed = true;
        list.live--;
    }

    void removeAt(EventID id, const std::shared_ptr<List>& list, std::size_t index) {
        markRemoved(*list, index);
        compact(*list);
        if (list->live == 0) {
            auto found = m_lists.find(id);
            if (found != m_lists.end() && found->second == list) {
                m_lists.erase(found);
            }
        }
    }

    static void compact(List& list) {
        if (list.dispatching == 0) {
            std::erase_if(list.entries, [](const Entry& entry) { return entry.removed; });
        }
    }

    std::unordered_map<EventID, std::shared_ptr<List>> m_lists;
};

} // namespace ka
