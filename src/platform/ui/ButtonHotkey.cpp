/*
 * Polls a key and a gamepad button each frame and passes them to the Selectable on the same
 * object, as a click and as a pressed look.
 */
#include "platform/ui/ButtonHotkey.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Selectable.h"

namespace engine {

void ButtonHotkey::Update() {
    Selectable* widget = getComponent<Selectable>();
    if (widget == nullptr) {
        return;
    }
    const Input& input = Input::current();
    const bool pressed = input.keyPressedThisFrame(key) || input.buttonPressedThisFrame(gamepadButton);
    // Only the click is withheld in the enabling frame; the held look below still follows the key.
    if (pressed && Time::frameCount() != m_enabledFrame) {
        widget->click();
    }
    const bool held = input.keyHeld(key) || input.buttonHeld(gamepadButton);
    // Passing on changes alone leaves a pressed state set by other input untouched while the
    // hotkey is idle.
    if (held != m_showingPressed) {
        widget->setPressed(held);
        m_showingPressed = held;
    }
}

void ButtonHotkey::OnEnable() {
    m_enabledFrame = Time::frameCount();
}

void ButtonHotkey::OnDisable() {
    if (m_showingPressed) {
        if (Selectable* widget = getComponent<Selectable>()) {
            widget->setPressed(false);
        }
        m_showingPressed = false;
    }
}

} // namespace engine
