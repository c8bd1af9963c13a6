/*
 * Keeps one shop entry's look in step with its selected, equipped, locked and bought flags. Set
 * must run first, since it stores the screen that taps and purchases go through; without a screen
 * both are ignored. A tap hands the screen a callback that deselects this entry, and a purchase
 * goes to the screen, with OnBuySuccess updating the entry afterwards.
 */
#include "ui/menus/UI_SkinItem.h"

#include "ui/menus/UI_Choose.h"

#include <string>

namespace ka {

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(shown);
    }
}

} // namespace

void UI_SkinItem::Awake() {
    rectTransform = getComponent<engine::RectTransform>();
}

void UI_SkinItem::Set(const SkinItem& item, UI_Choose& screen, int level) {
    parent = &screen;
    Item = item;
    if (engine::Image* image = m_SkinImage.get()) {
        image->sprite = item.Image;
    }
    if (engine::Text* price = m_PriceText.get()) {
        price->setText(std::to_string(item.Price));
    }
    if (engine::Text* unlock = m_LevelText.get()) {
        unlock->setText("Level " + std::to_string(item.LevelUnlock));
    }
    IsSelected = item.IsSelected;
    IsEquiped = item.IsEquiped;
    isBuy = item.IsBuy;
    if (IsEquiped) {
        screen.CurrentChoose = this;
        screen.Equiped();
        screen.Preview(item);
    }
    // All marks go off first, so an entry that is set again keeps nothing from its previous item.
    for (const auto* object : {&m_PriceObj, &m_LevelObj, &m_Default, &m_Selected, &m_Equiped}) {
        setShown(*object, false);
    }
    isLock = level < item.LevelUnlock;
    // For an unlock level of 5, a player at level 4 sees the level mark and one at level 5 does
    // not. The price's final state comes from the last line of this method, so a locked entry not
    // yet bought shows both marks.
    setShown(isLock ? m_LevelObj : m_PriceObj, true);
    if (IsEquiped) {
        setShown(m_Equiped, true);
        setShown(m_LevelObj, false);
    } else {
        setShown(m_Default, true);
    }
    setShown(m_PriceObj, !isBuy);
}

void UI_SkinItem::OnChoose() {
    UI_Choose* screen = parent.get();
    if (IsSelected || screen == nullptr) {
        return;
    }
    IsSelected = true;
    Selected(true);
    transform().setLocalScale(_selectScale);
    // The argument is false only for an entry that is unlocked, bought and not equipped, the one
    // case that offers the Equip button.
    screen->SetEquiped(isLock || !isBuy || IsEquiped);
    screen->Preview(Item);
    // The callback may run long after this tap, so it holds a reference and checks it instead of
    // keeping a bare pointer to the entry.
    screen->OnChoose(*this, [self = engine::Ref<UI_SkinItem>(this)] {
        if (UI_SkinItem* item = self.get()) {
            item->OnUnChoose();
        }
    });
}

void UI_SkinItem::OnUnChoose() {
    IsSelected = false;
    Selected(false);
    transform().setLocalScale(engine::Vec3(1.0f));
}

void UI_SkinItem::Selected(bool isSelected) {
    setShown(m_Default, !isSelected);
    setShown(m_Selected, isSelected);
    // The equipped mark gives way to the selected look and returns on deselection; other entries
    // never touch it here.
    if (IsEquiped) {
        setShown(m_Equiped, !isSelected);
    }
}

void UI_SkinItem::Equiped(bool isEquiped) {
    IsEquiped = isEquiped;
    IsSelected = false;
    setShown(m_Default, !isEquiped);
    setShown(m_Selected, false);
    setShown(m_Equiped, isEquiped);
}

void UI_SkinItem::OnUnEquipedCallback() {
    Equiped(false);
}

void UI_SkinItem::OnBuy() {
    if (UI_Choose* screen = parent.get(); screen != nullptr && !IsEquiped) {
        screen->OnBuy(*this);
    }
}

void UI_SkinItem::OnBuySuccess() {
    setShown(m_PriceObj, false);
    isBuy = true;
    // The entry's copy is updated too, because later taps pass Item to the preview.
    Item.IsBuy = true;
    if (UI_Choose* screen = parent.get()) {
        screen->SetEquiped(false);
    }
}

} // namespace ka
