#pragma once

#include "core/SaveKey.h"
#include "fighter/ChangeSkin.h"
#include "fighter/ChangeWeapon.h"
#include "fighter/SkinTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "ui/menus/SkinItemInfo.h"
#include "ui/menus/UI_SkinCharacterRender.h"
#include "ui/menus/UI_SkinItem.h"

#include <functional>
#include <string>
#include <string_view>

namespace ka {

// One shop screen, of skins or of weapons: lists its catalogue, previews the selected entry on the
// lobby's model, buys entries with gold and equips an entry that is bought and unlocked. The
// equipped choice is stored ("SkinEquiped" / "WeaponEquiped") and announced with OnChangeSkin /
// OnChangeWeapon, which the player's fighter follows; a bought entry's flag is stored under
// "SkinBuyed" / "WeaponBuyed" followed by the value's name. The store's default entry counts as
// bought and equipped the first time a screen is built, and every build equips (and announces and
// reports) the stored entry.
class UI_Choose final : public engine::Component {
    KA_COMPONENT(UI_Choose)
public:
    enum class ChooseType { None = 0, Skin = 1, Weapon = 2 };

    ChooseType Type = ChooseType::None;
    // The container of the entries.
    engine::Ref<engine::Transform> m_Parent;
    // The entry template (carries a UI_SkinItem).
    engine::Ref<engine::GameObject> m_Item;
    engine::Ref<ka::ChangeSkin> m_ChangeSkin;
    engine::Ref<ka::ChangeWeapon> m_ChangeWeapon;
    // Found in the scene when not set.
    engine::Ref<UI_SkinCharacterRender> m_SkinCharracter;
    engine::Ref<engine::GameObject> m_EquipButton;
    // Shown instead of the Equip button when equipping is not offered.
    engine::Ref<engine::GameObject> m_EquipedButton;
    SkinItemInfoRef Skins;
    SkinName DefaultSkin = SkinName::Luffy;
    WeaponName DefaultWeapon = WeaponName::Hockey;
    // The entry the Equip button acts on.
    engine::Ref<UI_SkinItem> CurrentChoose;
    std::function<void()> UnChooseCallback;
    std::function<void()> UnequipedCallback;

    // Finds the preview's nudge when unset, then Init().
    void Awake() override;
    // Builds one entry per catalogue entry from the stored equipped, bought and level values.
    void Init();
    // An entry became selected: nudges the preview, makes it CurrentChoose, unselects the previous.
    void OnChoose(UI_SkinItem& choose, std::function<void()> unChooseCallback);
    // The Equip button: stores and equips CurrentChoose when it is bought, unlocked and not
    // equipped; refuses anything else (an Equip button still reachable must not give items away).
    void OnEquiped();
    // Makes CurrentChoose the equipped entry: announces and reports it, unmarks the previous one.
    void Equiped();
    // Buys `item` when the gold covers its price and it is not bought: the flag and the gold are
    // stored in one transaction, and the bought entry becomes CurrentChoose.
    void OnBuy(UI_SkinItem& item);
    // The screen's buy control: OnBuy(CurrentChoose) unless it is equipped.
    void OnBuyCurrent();
    // Hides the Equip button and shows the equipped control when `isEquiped`, the reverse otherwise.
    void SetEquiped(bool isEquiped);
    // Dresses the preview model in `skin`.
    void ChangeSkin(SkinName skin);
    // Arms the preview model with `weapon`.
    void ChangeWeapon(WeaponName weapon);
    // Reports "skin_equiped" or "weapon_equiped" with the value's name = 1.
    void TrackingEquiped(SaveKey key, std::string_view equipName);
    // Reports "skin_buyed" or "weapon_buyed" with the value's name = 1.
    void TrackingBuyed(SaveKey key, std::string_view equipName);

    // The store key of `item`'s bought flag on this screen.
    std::string BoughtKey(const SkinItem& item) const;
    // The value's name of `item` on this screen ("Sword", "Hockey01").
    std::string_view ValueName(const SkinItem& item) const;
    // Dresses or arms the preview model in `item`.
    void Preview(const SkinItem& item);
};

} // namespace ka
