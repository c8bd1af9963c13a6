#pragma once

#include "fighter/FighterRoster.h"
#include "fighter/SkinTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "ui/menus/SkinItemInfo.h"

namespace ka {

// One fighter's entry in the battle roster: the picture of the skin it wears, a highlight on the
// player's own entry and a death mark.
class UI_RagdollItem final : public engine::Component, public FighterRosterItem {
    KA_COMPONENT(UI_RagdollItem)
public:
    // The catalogue the skin picture is looked up in.
    SkinItemInfoRef infos;
    // Shows the skin picture.
    engine::Ref<engine::Image> m_Image;
    // Marks the player's own entry; may be absent.
    engine::Ref<engine::Image> m_PlayerBackground;
    // The death mark, inactive until the fighter dies.
    engine::Ref<engine::GameObject> m_DeathUI;

    // Shows the picture of the first catalogue entry for `skin` (the template's picture stays when
    // there is none) and the player highlight when `isPlayer`.
    void SetData(SkinName skin, bool isPlayer);
    // Shows the death mark.
    void SetDeath() override;
    // Shows the picture of the first catalogue entry for `skin`; the picture stays when there is none.
    void SetSkin(SkinName skin) override;
};

} // namespace ka
