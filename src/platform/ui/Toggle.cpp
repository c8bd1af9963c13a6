/*
 * Routes clicks through setIsOn, which updates the state and the mark before calling listeners,
 * and calls them only when the state really changes.
 */
#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == m_isOn) {
        return;
    }
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(m_isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    showState();
}

bool Toggle::click() {
    if (!isInteractable()) {
        return false;
    }
    setIsOn(!m_isOn);
    return true;
}

void Toggle::showState() {
    if (Graphic* mark = graphic.get()) {
        mark->setEnabled(m_isOn);
    }
}

} // namespace engine
