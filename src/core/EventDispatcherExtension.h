#pragma once

#include "core/EventID.h"
#include "core/EventListener.h"
#include "core/EventPayload.h"

namespace engine {
class Component;
}

namespace ka {

// How components use the bus: each function goes through EventDispatcher::Instance(), which finds or
// creates the bus, so none of them ever fails for lack of one. The registering `sender` is not used;
// it documents who subscribes.
class EventDispatcherExtension {
public:
    // Subscribes `callback` to the one-value channel of `eventID`.
    static void RegisterListener(engine::Component* sender, EventID eventID, EventListener callback);
    // Subscribes `callback` to the two-value channel of `eventID`.
    static void RegisterListener(engine::Component* sender, EventID eventID, EventListener2 callback);
    // Removes one registration of `callback` from the one-value channel of `eventID`.
    static void RemoveListener(engine::Component* sender, EventID eventID, const EventListener& callback);
    // Removes one registration of `callback` from the two-value channel of `eventID`.
    static void RemoveListener(engine::Component* sender, EventID eventID, const EventListener2& callback);
    // Posts `eventID` with no payload on the one-value channel.
    static void PostEvent(engine::Component* sender, EventID eventID);
    // Posts `eventID` with `param` on the one-value channel.
    static void PostEvent(engine::Component* sender, EventID eventID, const EventPayload& param);
    // Posts `eventID` with `param` and `param1` on the two-value channel.
    static void PostEvent(engine::Component* sender, EventID eventID, const EventPayload& param,
                          const EventPayload& param1);
};

} // namespace ka
