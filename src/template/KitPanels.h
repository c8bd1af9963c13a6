#pragma once

#include "fighter/ChangeSkin.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "template/SkinIdentify.h"

#include <vector>

namespace ka::kit {

// The kit's panels that carry their widgets and no behaviour of their own: what their buttons do is
// the scene's to attach.

// The pause panel.
class PauseController final : public engine::Component {
    KA_COMPONENT(PauseController)
public:
    engine::Ref<engine::Button> btn_Continue;
    engine::Ref<engine::Button> btn_Restart;
};

// The skin shop: its cells and the character that shows the chosen skin.
class ShopController final : public engine::Component {
    KA_COMPONENT(ShopController)
public:
    std::vector<engine::Ref<SkinIdentify>> listSkin;
    engine::Ref<ka::ChangeSkin> character;
};

// The daily-reward panel.
class DailyController final : public engine::Component {
    KA_COMPONENT(DailyController)
};

// One day of the daily-reward panel.
class DailyRewardIdentify final : public engine::Component {
    KA_COMPONENT(DailyRewardIdentify)
public:
    engine::Ref<engine::Text> txt_Day;
    engine::Ref<engine::Text> txt_ValueReward;
    engine::Ref<engine::Image> img_RewardImg;
    bool isClaimed = false;
    bool isFocus = false;
    bool isNextDay = false;
};

} // namespace ka::kit
