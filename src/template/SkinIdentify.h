#pragma once

#include "fighter/SkinTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"
#include "template/GameState.h"
#include "template/Money.h"

namespace ka::kit {

// One skin cell of the kit's skin list: its select and buy buttons raise evt_SkinInteract with the
// skin and the action; what selecting, buying (with any price check) and equipping do is up to the
// listeners the scene attaches.
class SkinIdentify final : public engine::Component {
    KA_COMPONENT(SkinIdentify)
public:
    engine::Ref<engine::Text> txt_Name;
    engine::Ref<engine::Text> txt_Status;
    engine::Ref<engine::Image> img_SkinImg;
    ka::SkinName skin_Name = ka::SkinName::Luffy;
    engine::Ref<engine::Button> btn_Select;
    engine::Ref<engine::Button> btn_Buy;
    int price = 0;
    MoneyType price_Type = MoneyType::Gold;
    engine::UiEvent<ka::SkinName, SkinAction> evt_SkinInteract;

    // Wires btn_Select to SelectSkin and btn_Buy to BuySkin.
    void Start() override;
    // Raises evt_SkinInteract with (skin_Name, Select).
    void SelectSkin();
    // Raises evt_SkinInteract with (skin_Name, Buy).
    void BuySkin();
    // Raises evt_SkinInteract with (skin_Name, Equip).
    void EquipSkin();
};

} // namespace ka::kit
