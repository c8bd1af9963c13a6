/*
 * Fills one reward cell: SetInfo puts in the picture and hands the number to UpdateValue, which
 * writes it as text. References left unset are skipped.
 */
#include "template/RewardItemIdentify.h"

#include <string>
#include <utility>

namespace ka::kit {

void RewardItemIdentify::SetInfo(engine::SpriteRef p_Sprite, int p_AddValue) {
    if (engine::Image* image = img_Reward.get()) {
        image->sprite = std::move(p_Sprite);
    }
    // Passing false leaves the bonus badge as it is.
    UpdateValue(p_AddValue, false);
}

void RewardItemIdentify::UpdateValue(int p_AddValue, bool p_IsBonus) {
    if (engine::Text* text = txt_RewardValues.get()) {
        text->setText(std::to_string(p_AddValue));
    }
    if (engine::GameObject* bonus = img_Bonus.get(); p_IsBonus && bonus != nullptr) {
        bonus->setActive(false);
    }
}

} // namespace ka::kit
