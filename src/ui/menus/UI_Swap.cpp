/*
 * Switches two object sets in opposite directions, then records the state and calls OnSwapEnd, so
 * an override finds IsDefault already updated.
 */
#include "ui/menus/UI_Swap.h"

namespace ka {

void UI_Swap::OnSwap() {
    const bool next = !IsDefault;
    Show(next);
    IsDefault = next;
    OnSwapEnd(next, false);
}

// Calls the hook even when the state does not change, so a subclass can use it to apply its
// initial state.
void UI_Swap::Swap(bool isSwap, bool isAwake) {
    Show(isSwap);
    IsDefault = isSwap;
    OnSwapEnd(isSwap, isAwake);
}

void UI_Swap::OnSwapEnd(bool /*current*/, bool /*isAwake*/) {}

void UI_Swap::Show(bool isDefault) {
    for (const engine::Ref<engine::GameObject>& object : Defaults) {
        if (engine::GameObject* shown = object.get()) {
            shown->setActive(isDefault);
        }
    }
    for (const engine::Ref<engine::GameObject>& object : Targets) {
        if (engine::GameObject* shown = object.get()) {
            shown->setActive(!isDefault);
        }
    }
}

} // namespace ka
