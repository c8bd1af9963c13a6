/*
 * Fills one roster entry by looking its skin up in a catalogue and switching its images; a missing
 * reference skips only the part that needs it.
 */
#include "ui/battle/UI_RagdollItem.h"

namespace ka {

void UI_RagdollItem::SetData(SkinName skin, bool isPlayer) {
    SetSkin(skin);
    if (engine::Image* background = m_PlayerBackground.get()) {
        background->setEnabled(isPlayer);
    }
}

void UI_RagdollItem::SetSkin(SkinName skin) {
    // Without a catalogue the picture already on the entry stays.
    if (!infos) {
        return;
    }
    for (const SkinBase& entry : infos->Skins) {
        if (entry.SkinName == skin) {
            if (engine::Image* picture = m_Image.get()) {
                picture->sprite = entry.Image;
            }
            return;
        }
    }
}

void UI_RagdollItem::SetDeath() {
    if (engine::GameObject* mark = m_DeathUI.get()) {
        mark->setActive(true);
    }
}

} // namespace ka
