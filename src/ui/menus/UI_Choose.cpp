/*
 * Runs one shop screen on top of the local store: Init turns the catalogue into rows and hands
 * each row this screen to report to. OnChoose sets CurrentChoose, which OnEquiped and OnBuyCurrent
 * act on, so without a selection neither does anything. Two callbacks remember the previously
 * selected and the previously equipped row, so each can be unmarked without searching the rows.
 * Type decides which store keys, names, events and preview apply.
 */
#include "ui/menus/UI_Choose.h"

#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "platform/scene/Engine.h"

namespace ka {

void UI_Choose::Awake() {
    if (m_SkinCharracter.get() == nullptr) {
        m_SkinCharracter = engine::Engine::current().findObjectOfType<UI_SkinCharacterRender>();
    }
    Init();
}

// The key is built from the value's name, so changing that text would orphan purchases already
// stored. The equipped choice, by contrast, is stored as the enum's number.
std::string UI_Choose::BoughtKey(const SkinItem& item) const {
    return toString(Type == ChooseType::Weapon ? SaveKey::WeaponBuyed : SaveKey::SkinBuyed) +
           std::string(ValueName(item));
}

std::string_view UI_Choose::ValueName(const SkinItem& item) const {
    return Type == ChooseType::Weapon ? toString(item.WeaponName) : toString(item.SkinName);
}

void UI_Choose::Init() {
    engine::GameObject* templ = m_Item.get();
    engine::Transform* container = m_Parent.get();
    // A screen without a Type builds nothing, since neither set of keys belongs to it.
    if (Skins == nullptr || templ == nullptr || container == nullptr || Type == ChooseType::None) {
        return;
    }
    const bool weapons = Type == ChooseType::Weapon;
    const std::string equippedKey = toString(weapons ? SaveKey::WeaponEquiped : SaveKey::SkinEquiped);
    // Existence is asked for separately because LoadInt gives the default for a missing key, and
    // the first build has to write that default down, not just show it.
    const bool stored = LocalDatabase::IsExist(equippedKey);
    const int equipped = LocalDatabase::LoadInt(equippedKey, weapons ? static_cast<int>(DefaultWeapon)
                                                                     : static_cast<int>(DefaultSkin));
    const int level = LocalDatabase::LoadProgress(SaveKey::Level);
    for (const SkinBase& entry : Skins->Skins) {
        engine::GameObject* copy = engine::GameObject::instantiate(*templ, container);
        UI_SkinItem* shown = copy == nullptr ? nullptr : copy->getComponent<UI_SkinItem>();
        if (shown == nullptr) {
            continue;
        }
        copy->setActive(true);
        SkinItem item(entry);
        const int value = weapons ? static_cast<int>(item.WeaponName) : static_cast<int>(item.SkinName);
        if (stored) {
            item.IsEquiped = value == equipped;
        } else {
            const int fallback = weapons ? static_cast<int>(DefaultWeapon) : static_cast<int>(DefaultSkin);
            item.IsEquiped = value == fallback;
            if (item.IsEquiped) {
                // Both values go into one batch, so the default entry is not recorded as equipped
                // without its bought flag.
                LocalDatabase::Batch first;
                first.Save(equippedKey, fallback).Save(BoughtKey(item), true);
                LocalDatabase::Save(first);
            }
        }
        // Read after the batch above, so the default entry already counts as bought on the first
        // build. A missing flag reads as 0, not bought.
        item.IsBuy = LocalDatabase::LoadInt(BoughtKey(item), 0) == 1;
        shown->Set(item, *this, level);
    }
}

void UI_Choose::OnChoose(UI_SkinItem& choose, std::function<void()> unChooseCallback) {
    if (UI_SkinCharacterRender* nudge = m_SkinCharracter.get()) {
        nudge->OnSelected();
    }
    CurrentChoose = &choose;
    // The previous row's callback has to run before the new one replaces it; on the first
    // selection there is none.
    if (UnChooseCallback) {
        UnChooseCallback();
    }
    UnChooseCallback = std::move(unChooseCallback);
}

void UI_Choose::OnEquiped() {
    UI_SkinItem* current = CurrentChoose.get();
    // Equip only what the Equip button may offer: an entry that is bought and unlocked.
    if (current == nullptr || current->IsEquiped || !current->isBuy || current->isLock) {
        return;
    }
    if (Type == ChooseType::Weapon) {
        LocalDatabase::Save(toString(SaveKey::WeaponEquiped), static_cast<int>(current->Item.WeaponName));
    } else {
        LocalDatabase::Save(toString(SaveKey::SkinEquiped), static_cast<int>(current->Item.SkinName));
    }
    // The choice is written to the store before this call announces it.
    Equiped();
}

void UI_Choose::Equiped() {
    UI_SkinItem* current = CurrentChoose.get();
    if (current == nullptr) {
        return;
    }
    current->Equiped(true);
    SetEquiped(true);
    if (Type == ChooseType::Weapon) {
        EventDispatcherExtension::PostEvent(this, EventID::OnChangeWeapon,
                                            EventPayload(current->Item.WeaponName));
        TrackingEquiped(SaveKey::WeaponEquiped, toString(current->Item.WeaponName));
    } else {
        EventDispatcherExtension::PostEvent(this, EventID::OnChangeSkin,
                                            EventPayload(current->Item.SkinName));
        TrackingEquiped(SaveKey::SkinEquiped, toString(current->Item.SkinName));
    }
    // The callback left by the last equip unmarks that row, so it runs before being replaced by
    // one for the current row. The new one holds a Ref, so a row destroyed in the meantime is
    // skipped.
    if (UnequipedCallback) {
        UnequipedCallback();
    }
    UnequipedCallback = [self = engine::Ref<UI_SkinItem>(current)] {
        if (UI_SkinItem* item = self.get()) {
            item->OnUnEquipedCallback();
        }
    };
}

void UI_Choose::OnBuy(UI_SkinItem& item) {
    const int gold = LocalDatabase::LoadProgress(SaveKey::Gold);
    const std::string key = BoughtKey(item.Item);
    // The flag is read from the store again, so an entry already bought is not charged twice. Gold
    // equal to the price is enough: 300 gold buys an entry priced 300 and leaves 0.
    if (gold < item.Item.Price || LocalDatabase::LoadInt(key, 0) == 1) {
        return;
    }
    // One transaction: no crash leaves the entry bought without paying, or paid without the entry.
    LocalDatabase::Batch purchase;
    purchase.Save(key, true).SaveGold(gold - item.Item.Price);
    // When the save fails, the row, the buttons and the analytics stay untouched.
    if (!LocalDatabase::Save(purchase)) {
        return;
    }
    item.OnBuySuccess();
    // The Equip button acts on the bought entry, not on whichever was selected before.
    item.OnChoose();
    // An entry that is bought but still locked gets no Equip button, and neither does one already
    // equipped.
    SetEquiped(item.isLock || item.IsEquiped);
    TrackingBuyed(Type == ChooseType::Weapon ? SaveKey::WeaponBuyed : SaveKey::SkinBuyed,
                  ValueName(item.Item));
}

void UI_Choose::OnBuyCurrent() {
    if (UI_SkinItem* current = CurrentChoose.get()) {
        current->OnBuy();
    }
}

void UI_Choose::SetEquiped(bool isEquiped) {
    if (engine::GameObject* equip = m_EquipButton.get()) {
        equip->setActive(!isEquiped);
    }
    if (engine::GameObject* equipped = m_EquipedButton.get()) {
        equipped->setActive(isEquiped);
    }
}

void UI_Choose::ChangeSkin(SkinName skin) {
    // Inside this class ChangeSkin names the method, so the component type needs its ka:: prefix;
    // ChangeWeapon below has the same clash.
    if (ka::ChangeSkin* changer = m_ChangeSkin.get()) {
        changer->Change(skin);
    }
}

void UI_Choose::ChangeWeapon(WeaponName weapon) {
    if (ka::ChangeWeapon* changer = m_ChangeWeapon.get()) {
        changer->Change(weapon);
    }
}

void UI_Choose::Preview(const SkinItem& item) {
    if (Type == ChooseType::Weapon) {
        ChangeWeapon(item.WeaponName);
    } else {
        ChangeSkin(item.SkinName);
    }
}

void UI_Choose::TrackingEquiped(SaveKey key, std::string_view equipName) {
    AnalyticsSetup::Instance()->LogEvent(key == SaveKey::WeaponEquiped ? "weapon_equiped" : "skin_equiped",
                                         {AnalyticsSetup::GetParam(equipName, std::int32_t{1})});
}

void UI_Choose::TrackingBuyed(SaveKey key, std::string_view equipName) {
    AnalyticsSetup::Instance()->LogEvent(key == SaveKey::WeaponBuyed ? "weapon_buyed" : "skin_buyed",
                                         {AnalyticsSetup::GetParam(equipName, std::int32_t{1})});
}

} // namespace ka
