#pragma once

#include "platform/log/Log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ka {

// An event with subscribers called in subscription order. Each subscription has its own id, which is
// its identity: the same callable subscribed twice is two subscribers.
//
// Subscribing and unsubscribing replace the whole list at once, so a notification in progress (on
// this or another thread) keeps calling the list it started with; a change made by a subscriber
// takes effect from the next notification.
template <typename... Args>
class SubscriberList {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // `name` names the event in error messages.
    constexpr explicit SubscriberList(const char* name) : m_name(name) {}
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    // Adds `callback` after the present subscribers; returns the id that removes it again. An empty
    // callback is not added and gets the id 0, which no subscription has.
    Id subscribe(Callback callback) {
        if (!callback) {
            return 0;
        }
        std::lock_guard lock(m_mutex);
        auto list = m_list ? std::make_shared<List>(*m_list) : std::make_shared<List>();
        const Id id = m_nextId++;
        list->push_back({id, std::move(callback)});
        m_list = std::move(list);
        return id;
    }

    // Removes the subscription `id`; false when no such subscription exists.
    bool unsubscribe(Id id) {
        std::lock_guard lock(m_mutex);
        if (!m_list) {
            return false;
        }
        auto list = std::make_shared<List>();
        list->reserve(m_list->size());
        for (const Entry& entry : *m_list) {
            if (entry.id != id) {
                list->push_back(entry);
            }
        }
        if (list->size() == m_list->size()) {
            return false;
        }
        m_list = std::move(list);
        return true;
    }

    // Calls every subscriber with `args`, in subscription order. A subscriber that throws is logged
    // and the others are still called: one broken listener must not stop a value being saved.
    void notify(Args... args) const {
        const std::shared_ptr<const List> list = snapshot();
        if (!list) {
            return;
        }
        for (const Entry& entry : *list) {
            try {
                entry.callback(args...);
            } catch (const std::exception& error) {
                engine::Log::error(std::string("A subscriber of ") + m_name + " failed: " + error.what());
            } catch (...) {
                engine::Log::error(std::string("A subscriber of ") + m_name + " failed");
            }
        }
    }

    // The number of subscribers.
    std::size_t size() const {
        const std::shared_ptr<const List> list = snapshot();
        return list ? list->size() : 0;
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_list;
    }

    const char* m_name;
    mutable std::mutex m_mutex;
    std::shared_ptr<const List> m_list;
    Id m_nextId = 1;
};

} // namespace ka
