#pragma once

#include "platform/input/InputEvents.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {

// Lets a key and a gamepad button press the widget on the same object: going down clicks it once,
// and it is drawn pressed while either is held. The defaults are the skill keys (Space and the South
// button, as Input::skillPressed() reads them), which the battle HUD's skill button answers to.
//
// A press in the frame the hotkey became active does not count: a key that opens a panel must not
// also press the panel's button on the same key (Escape pauses, and must not resume at once).
class ButtonHotkey final : public Component {
    KA_COMPONENT(ButtonHotkey)
public:
    Key key = Key::Space;
    GamepadButton gamepadButton = GamepadButton::South;

    // Clicks on this frame's press and shows the held state.
    void Update() override;
    // Notes the frame, whose press belongs to whatever activated the hotkey.
    void OnEnable() override;
    // Stops showing the widget pressed.
    void OnDisable() override;

private:
    bool m_showingPressed = false;
    std::int64_t m_enabledFrame = -1;
};

} // namespace engine
