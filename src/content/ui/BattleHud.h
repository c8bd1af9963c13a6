#pragma once

#include "ui/battle/UI_InGame.h"
#include "ui/menus/SkinItemInfo.h"

namespace ka::content {

// The battle HUD every map scene carries: a canvas with the roster along the top-left, the kill
// counter top-right, the skill button with its cooldown overlay bottom-right (kept clear of the
// joystick's left half), and the results panel with the headline, kills, time, gold, the level bar
// and the restart button. The map scene calls build() after its camera exists, then lists its
// match-only objects in m_StartObject.
class BattleHud {
public:
    // Builds the HUD into the scene being loaded; roster pictures come from `skins` (may be null: every
    // entry shows the template's picture).
    static UI_InGame* build(const SkinItemInfoRef& skins);
};

} // namespace ka::content
