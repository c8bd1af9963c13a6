#pragma once

#include "core/EventPayload.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace ka {

// The player's kill counter on the battle HUD, driven by OnPlayerKill.
class UI_Kill final : public engine::Component {
    KA_COMPONENT(UI_Kill)
public:
    // The counter's label; may be absent.
    engine::Ref<engine::Text> killText;

    // Creation step: listens for OnPlayerKill (the player's new kill total).
    void Awake() override;
    // Shows the total as a plain decimal number.
    void OnPlayerKill(int killAmount);

private:
    void OnPlayerKillEvent(engine::Component* sender, const EventPayload& total);
};

} // namespace ka
