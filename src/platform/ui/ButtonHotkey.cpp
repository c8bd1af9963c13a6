#include "platform/ui/ButtonHotkey.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"

namespace engine {

void ButtonHotkey::Update() {
    Selectable* widget = getComponent<Selectable>();
    if (widget == nullptr) {
        return;
    }
    const Input& input = Input::current();
    if (input.keyPressedThisFrame(key) || input.buttonPressedThisFrame(gamepadButton)) {
        widget->click();
    }
    const bool held = input.keyHeld(key) || input.buttonHeld(gamepadButton);
    if (held != m_showingPressed) {
        widget->setPressed(held);
        m_showingPressed = held;
    }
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
