#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/menus/UI_Pause.h"

namespace ka::content {

// The battle's pause: a button in the HUD's top-right corner (Escape and the gamepad's Start button
// press it) that stops the game and opens a small panel over it: resume, the sound and music
// switches, and quit. Quit asks once ("Leave the battle?"); leaving reports "exit_battle", gives no
// rewards, lets time run again and loads the lobby. While paused, the match's own controls (the
// pause and skill buttons) are hidden, so the skill key cannot fire into a frozen match.
class PauseMenu {
public:
    // Builds the button into `hud` (the in-match HUD, inside the safe area) and the panel onto
    // `canvas` (over the whole screen, its buttons inside the safe area); `matchControls` are hidden
    // while paused. Returns the pause switch.
    static UI_Pause* build(engine::Transform& hud, engine::Transform& canvas,
                           engine::GameObject& matchControls);
};

} // namespace ka::content
