/*
 * Flips the drop-down from its own active flag, keeping no separate state.
 */
#include "ui/menus/UI_Setting.h"

namespace ka {

void UI_Setting::OnSlideSetting() {
    if (engine::GameObject* drop = dropObject.get()) {
        drop->setActive(!drop->activeSelf());
    }
}

} // namespace ka
