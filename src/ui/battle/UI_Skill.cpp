#include "ui/battle/UI_Skill.h"

#include "core/EventDispatcherExtension.h"

namespace ka {

void UI_Skill::Start() {
    EventDispatcherExtension::RegisterListener(this, EventID::ManaChange,
                                               EventListener2(this, &UI_Skill::OnManaChangeEvent));
}

void UI_Skill::OnManaChangeEvent(engine::Component* /*sender*/, const EventPayload& mana,
                                 const EventPayload& max) {
    OnManaChange(mana.asFloat(), max.asFloat());
}

void UI_Skill::OnManaChange(float mana, float max) {
    if (UI_CoolDown* overlay = coolDown.get()) {
        overlay->UpdateFillAmountFlip(mana, max);
    }
}

void UI_Skill::OnSkillClick() {
    EventDispatcherExtension::PostEvent(this, eventID);
}

} // namespace ka
