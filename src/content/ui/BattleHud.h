#pragma once

#include "ui/battle/UI_InGame.h"
#include "ui/menus/SkinItemInfo.h"

#include <string_view>

namespace ka::content {

// The battle HUD every map scene carries: a canvas with the roster along the top-left, the pause
// button in the top-right corner with the kill counter beside it (below the roster on a portrait
// screen), the skill button with its cooldown overlay bottom-right (kept clear of the joystick's
// left half), the victory banner (VictoryBeat), the first-match hints (FirstMatchHints), the pause
// panel (PauseMenu), and the results panel with the headline, kills, time,
// gold, the level bar and the restart button. The in-match HUD carries the Battle panel id, the
// results the EndGame id. The map scene calls build() after its camera exists, then lists its
// match-only objects in m_StartObject.
class BattleHud {
public:
    // The names of the objects that tools and tests press.
    static constexpr std::string_view kPauseButton = "PauseButton";
    static constexpr std::string_view kSkillButton = "SkillButton";

    // Builds the HUD into the scene being loaded; roster pictures come from `skins` (may be null: every
    // entry shows the template's picture).
    static UI_InGame* build(const SkinItemInfoRef& skins);
};

} // namespace ka::content
