#pragma once

#include "core/EventID.h"
#include "core/EventListener.h"
#include "core/EventListenerTable.h"
#include "core/EventPayload.h"
#include "core/SingletonMono.h"

namespace ka {

// The game's event bus: components announce things under an EventID without holding references to
// each other. Two independent channels: one-value listeners get (sender, payload), two-value listeners
// get (sender, payload, payload2). Delivery is synchronous, on the main thread, in registration order.
//
// The bus must outlive both the lobby and the map scenes (map listeners keep working after the lobby
// unloads), so its object moves to the survive-scene-loads scene when it registers. Reach it through
// EventDispatcherExtension.
class EventDispatcher final : public SingletonMono<EventDispatcher> {
    KA_COMPONENT(EventDispatcher)
public:
    EventDispatcher() = default;
    // A copy starts with no listeners: subscriptions belong to the bus they were made on.
    EventDispatcher(const EventDispatcher& other);

    // Registers as the bus (or destroys a duplicate) and moves the object to survive scene loads.
    void Awake() override;

    // Appends `callback` to the one-value list of `eventID` (no duplicate check).
    void RegisterListener(EventID eventID, EventListener callback);
    // Appends `callback` to the two-value list of `eventID` (no duplicate check).
    void RegisterListener(EventID eventID, EventListener2 callback);
    // Calls the one-value listeners of `eventID`; a listener that fails is removed silently.
    void PostEvent(EventID eventID, engine::Component* sender, const EventPayload& param);
    // Calls the two-value listeners of `eventID`; a listener that fails is removed silently.
    void PostEvent(EventID eventID, engine::Component* sender, const EventPayload& param,
                   const EventPayload& param1);
    // Removes the first one-value registration equal to `callback`; nothing when there is none.
    void RemoveListener(EventID eventID, const EventListener& callback);
    // Removes the first two-value registration equal to `callback`; nothing when there is none.
    void RemoveListener(EventID eventID, const EventListener2& callback);
    // On both channels, removes every null listener and every listener whose object is destroyed.
    void RemoveRedundancies();
    // Removes every listener of both channels.
    void ClearAllListener();
    // Number of event ids with one-value listeners (not the number of listeners).
    int ListenerCount() const;

    // Number of one-value registrations of `eventID`.
    int ListenerCount(EventID eventID) const { return _listenersDict.ListenerCount(eventID); }
    // Number of two-value registrations of `eventID`.
    int TwoValueListenerCount(EventID eventID) const {
        return _listenersDict_twoparam.ListenerCount(eventID);
    }

private:
    EventListenerTable<EventListener> _listenersDict;
    EventListenerTable<EventListener2> _listenersDict_twoparam;
};

} // namespace ka
