/*
 * Keeps the kill label in step with the player's total: the event carries the new total, which
 * replaces the shown number instead of being added to it.
 */
#include "ui/battle/UI_Kill.h"

#include "core/EventDispatcherExtension.h"

#include <string>

namespace ka {

void UI_Kill::Awake() {
    EventDispatcherExtension::RegisterListener(this, EventID::OnPlayerKill,
                                               EventListener(this, &UI_Kill::OnPlayerKillEvent));
}

void UI_Kill::OnPlayerKillEvent(engine::Component* /*sender*/, const EventPayload& total) {
    OnPlayerKill(total.asInt());
}

void UI_Kill::OnPlayerKill(int killAmount) {
    if (engine::Text* label = killText.get()) {
        label->setText(std::to_string(killAmount));
    }
}

} // namespace ka
