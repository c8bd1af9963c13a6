/*
 * Forwards subscriptions, removals and posts from components to the single event bus. Each call
 * looks the bus up afresh and holds no state here. The sender comes first in these functions but
 * second in the bus's own PostEvent, so the arguments swap places on the way.
 */
#include "core/EventDispatcherExtension.h"

#include "core/EventDispatcher.h"

namespace ka {

void EventDispatcherExtension::RegisterListener(engine::Component* /*sender*/, EventID eventID,
                                                EventListener callback) {
    EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::RegisterListener(engine::Component* /*sender*/, EventID eventID,
                                                EventListener2 callback) {
    EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}

// The sender plays no part in the match: a registration is found by event and callback alone.
void EventDispatcherExtension::RemoveListener(engine::Component* /*sender*/, EventID eventID,
                                              const EventListener& callback) {
    EventDispatcher::Instance()->RemoveListener(eventID, callback);
}

void EventDispatcherExtension::RemoveListener(engine::Component* /*sender*/, EventID eventID,
                                              const EventListener2& callback) {
    EventDispatcher::Instance()->RemoveListener(eventID, callback);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID) {
    // Listeners still receive a payload argument, a default-constructed one.
    EventDispatcher::Instance()->PostEvent(eventID, sender, EventPayload());
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID,
                                         const EventPayload& param) {
    EventDispatcher::Instance()->PostEvent(eventID, sender, param);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID,
                                         const EventPayload& param, const EventPayload& param1) {
    // The second payload selects the other channel, so listeners registered with a one-value
    // callback do not hear this post.
    EventDispatcher::Instance()->PostEvent(eventID, sender, param, param1);
}

} // namespace ka
