/*
 * Switches the inner part on or off, doing nothing when the reference is empty.
 */
#include "ui/menus/UIIdentify.h"

namespace ka {

void UIIdentify::Show() {
    if (engine::GameObject* shown = panel.get()) {
        shown->setActive(true);
    }
}

void UIIdentify::Hide() {
    if (engine::GameObject* hidden = panel.get()) {
        hidden->setActive(false);
    }
}

} // namespace ka
