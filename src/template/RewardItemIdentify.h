#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "template/AllItemInGame.h"

namespace ka::kit {

// One reward cell of the result panel: shows the rewards of one item type.
class RewardItemIdentify final : public engine::Component {
    KA_COMPONENT(RewardItemIdentify)
public:
    AllItemInGame::ItemType itemType = AllItemInGame::ItemType::Gold;
    engine::Ref<engine::Text> txt_RewardValues;
    engine::Ref<engine::Image> img_Reward;
    engine::Ref<engine::GameObject> img_Bonus;
    // Read by nothing.
    bool is_Bonus = false;

    // Shows the sprite and the value.
    void SetInfo(engine::SpriteRef p_Sprite, int p_AddValue);
    // Shows the value; a bonus value also hides the bonus badge.
    void UpdateValue(int p_AddValue, bool p_IsBonus);
};

} // namespace ka::kit
