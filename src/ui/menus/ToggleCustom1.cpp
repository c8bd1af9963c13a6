/*
 * Each press flips the flag, passes the new value to the listeners and then switches the two state
 * objects, so listeners run before the objects change.
 */
#include "ui/menus/ToggleCustom1.h"

namespace ka {

void ToggleCustom1::Start() {
    UpdateState();
    btn = getComponent<engine::Button>();
    if (engine::Button* button = btn.get()) {
        button->onClick.addListener(*this, &ToggleCustom1::OnClick);
    }
}

void ToggleCustom1::OnClick() {
    isOn = !isOn;
    onClick.invoke(isOn);
    UpdateState();
}

void ToggleCustom1::UpdateState() {
    if (engine::GameObject* on = btnOn.get()) {
        on->setActive(isOn);
    }
    if (engine::GameObject* off = btnOff.get()) {
        off->setActive(!isOn);
    }
}

} // namespace ka
