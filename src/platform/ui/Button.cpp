/*
 * Passes a click on to the `onClick` listeners while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!isInteractable()) {
        return false;
    }
    onClick.invoke();
    return true;
}

} // namespace engine
