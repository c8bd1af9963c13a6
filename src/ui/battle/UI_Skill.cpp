#include "ui/battle/UI_Skill.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"

namespace ka {

void UI_Skill::Start() {
    EventDispatcherExtension::RegisterListener(this, EventID::ManaChange,
                                               EventListener2(this, &UI_Skill::OnManaChangeEvent));
    // The fighters' mana runs while the map waits behind the lobby, and a full bar posts nothing
    // more: the ring starts from the bar the player has now, not from an empty one.
    if (!GameManager::IsNull()) {
        if (const RagdollController* player = GameManager::Instance()->Player()) {
            OnManaChange(player->Mana(), player->MaxMana());
        }
    }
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
