#include "ui/battle/UI_CoolDown.h"

#include <cmath>

namespace ka {

void UI_CoolDown::UpdateFillAmountFlip(float amount, float max) {
    float fill = 1.0f - amount / max;
    // A fighter authored with no mana would otherwise divide by zero and hand the overlay NaN.
    if (!(max > 0.0f) || std::isnan(fill)) {
        fill = 1.0f;
    }
    for (const engine::Ref<engine::Image>& image : imageCDs) {
        if (engine::Image* overlay = image.get()) {
            overlay->setFillAmount(fill);
        }
    }
}

} // namespace ka
