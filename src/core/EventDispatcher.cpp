/*
 * Routes each event to one of two separate listener tables, chosen by overload: one payload or
 * two. The tables do the ordering, the removal of failed listeners and the protection against
 * changes during a dispatch, so this class adds only the singleton's lifetime.
 */
#include "core/EventDispatcher.h"

namespace ka {

// Only the base is copied; both tables are left out of the initialiser list and so start empty.
EventDispatcher::EventDispatcher(const EventDispatcher& other) : SingletonMono(other) {}

void EventDispatcher::Awake() {
    SingletonMono::Awake();
    // The base call must come first, since it settles whether this component is the registered
    // one; a duplicate must not be kept across scene loads.
    if (IsRegisteredInstance()) {
        gameObject().dontDestroyOnLoad();
    }
}

void EventDispatcher::RegisterListener(EventID eventID, EventListener callback) {
    _listenersDict.Add(eventID, std::move(callback));
}

void EventDispatcher::RegisterListener(EventID eventID, EventListener2 callback) {
    _listenersDict_twoparam.Add(eventID, std::move(callback));
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const EventPayload& param) {
    _listenersDict.Dispatch(eventID, sender, param);
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const EventPayload& param,
                                const EventPayload& param1) {
    _listenersDict_twoparam.Dispatch(eventID, sender, param, param1);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventListener& callback) {
    _listenersDict.Remove(eventID, callback);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventListener2& callback) {
    _listenersDict_twoparam.Remove(eventID, callback);
}

void EventDispatcher::RemoveRedundancies() {
    _listenersDict.RemoveRedundancies();
    _listenersDict_twoparam.RemoveRedundancies();
}

void EventDispatcher::ClearAllListener() {
    _listenersDict.Clear();
    _listenersDict_twoparam.Clear();
}

int EventDispatcher::ListenerCount() const {
    return _listenersDict.IdCount();
}

} // namespace ka
