#pragma once

#include "core/EventID.h"
#include "core/EventPayload.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/battle/UI_CoolDown.h"

namespace ka {

// The skill button of the battle HUD: pressing it posts its event (SkillClick fires the player's spin
// skill), and its cooldown overlay follows the player's mana through ManaChange.
class UI_Skill final : public engine::Component {
    KA_COMPONENT(UI_Skill)
public:
    // The overlay of this button.
    engine::Ref<UI_CoolDown> coolDown;
    // The event the button posts when pressed.
    EventID eventID = EventID::None;

    // Before the first frame: listens for ManaChange (mana, maximum mana).
    void Start() override;
    // Refreshes the overlay from the player's mana.
    void OnManaChange(float mana, float max);
    // The button's press handler: posts eventID with no payload, this component the sender.
    void OnSkillClick();

private:
    void OnManaChangeEvent(engine::Component* sender, const EventPayload& mana, const EventPayload& max);
};

} // namespace ka
