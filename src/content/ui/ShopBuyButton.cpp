/*
 * Polls the shop's current entry every frame and, when that changes whether it can still be
 * bought, toggles the button and slides its neighbours.
 */
#include "content/ui/ShopBuyButton.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/menus/UI_Choose.h"
#include "ui/menus/UI_SkinItem.h"

namespace ka::content {

void ShopBuyButton::LateUpdate() {
    const UI_Choose* shop = screen.get();
    engine::GameObject* buy = button.get();
    if (shop == nullptr || buy == nullptr) {
        return;
    }
    const UI_SkinItem* current = shop->CurrentChoose.get();
    const bool offered = current != nullptr && !current->isBuy;
    // Offsets are written only on a change, so the neighbours must start where the button's
    // initial state needs them.
    if (buy->activeSelf() == offered) {
        return;
    }
    buy->setActive(offered);
    for (const engine::Ref<engine::RectTransform>& control : beside) {
        if (engine::RectTransform* rect = control.get()) {
            rect->anchoredPosition.x = offered ? besideOffset : 0.0f;
        }
    }
}

} // namespace ka::content
