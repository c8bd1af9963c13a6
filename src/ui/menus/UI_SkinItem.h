#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/menus/SkinItem.h"

namespace ka {

class UI_Choose;

// One entry of a shop screen: its picture, price and unlock level, and its looks (default,
// selected, equipped). A tap selects it and previews it; the buy control buys it through the screen.
// The lock comes from the level when the entry is shown and is not re-read while the screen lives.
class UI_SkinItem final : public engine::Component {
    KA_COMPONENT(UI_SkinItem)
public:
    engine::Ref<engine::Image> m_SkinImage;
    engine::Ref<engine::Text> m_PriceText;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::GameObject> m_Default;
    engine::Ref<engine::GameObject> m_Equiped;
    engine::Ref<engine::GameObject> m_Selected;
    // Shown while the entry is not bought.
    engine::Ref<engine::GameObject> m_PriceObj;
    engine::Ref<engine::GameObject> m_LevelObj;
    engine::Vec3 _selectScale{1.0f};
    engine::Ref<engine::RectTransform> rectTransform;
    SkinItem Item;
    bool IsSelected = false;
    bool IsEquiped = false;
    engine::Ref<UI_Choose> parent;
    bool isLock = true;
    bool isBuy = false;

    // Takes the entry's own rectangle.
    void Awake() override;

    // Shows `item` of `screen` for a player of `level`; an equipped item becomes the screen's
    // equipped entry and dresses the preview model.
    void Set(const SkinItem& item, UI_Choose& screen, int level);
    // The tap: selects the entry, previews it and offers the Equip button when it is unlocked,
    // bought and not equipped; nothing when already selected.
    void OnChoose();
    // Clears the selection and its scale.
    void OnUnChoose();
    // Shows the selected or the default look (the equipped mark while equipped and not selected).
    void Selected(bool isSelected);
    // Shows the equipped or the default look and clears the selection.
    void Equiped(bool isEquiped);
    // Equiped(false).
    void OnUnEquipedCallback();
    // The buy control: asks the screen to buy the entry unless it is equipped.
    void OnBuy();
    // Records a completed purchase: the bought flag is stored already; hides the price and offers
    // the Equip button.
    void OnBuySuccess();
};

} // namespace ka
