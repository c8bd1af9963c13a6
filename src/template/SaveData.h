#pragma once

#include "core/SceneSingleton.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"
#include "template/Level.h"
#include "template/Money.h"
#include "template/Skin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ka::kit {

// The template kit's save store: its currency totals, level list, skin list, volumes, vibration
// switch and first-run marker, kept in the settings store under the kit's own keys (SaveDataKey),
// apart from the game's values. One instance for the run; it survives scene loads (the lobby carries
// it, so the first-run values are stored on the first start).
//
// The kit's gold ("Gold_Total") is a currency of its own: the game's gold, the one the player sees
// and spends, is "Gold" (LocalDatabase), which nothing here touches.
class SaveData final : public SceneSingleton<SaveData> {
    KA_COMPONENT(SaveData)
public:
    // Raised with the stored totals after every SetMoney; listeners are attached by the scene.
    engine::UiEvent<Money> evt_UpdateMoney;
    // The gold total last read or written by SetMoney.
    int _Gold = 0;
    // The diamond total last read or written by SetMoney.
    int _Diamond = 0;
    // The level list text last read by SetLevel.
    std::optional<std::string> _lv;
    // The skin list text last read by UpdateSkin.
    std::optional<std::string> _skins;

    // Registers the instance (see SceneSingleton), then stores the first-run values unless a previous
    // run did.
    void Awake() override;

    // Stores the text under `p_Key`.
    void SaveDataWithKey(std::string_view p_Key, std::string_view p_Value);
    // Stores the text under `p_Key` (without it a text literal would be taken for a bool).
    void SaveDataWithKey(std::string_view p_Key, const char* p_Value);
    // Stores the integer under `p_Key`.
    void SaveDataWithKey(std::string_view p_Key, int p_Value);
    // Stores the float under `p_Key`.
    void SaveDataWithKey(std::string_view p_Key, float p_Value);
    // Stores "1" or "0" under `p_Key`.
    void SaveDataWithKey(std::string_view p_Key, bool p_Value);
    // The text under `p_Key`; "" when absent.
    std::string GetStringData(std::string_view p_Key) const;
    // The integer under `p_Key`; 0 when absent or not an integer.
    int GetIntData(std::string_view p_Key) const;
    // The float under `p_Key`; 0 when absent or not a number.
    float GetFloatData(std::string_view p_Key) const;
    // Whether the text under `p_Key` is exactly "1".
    bool GetBoolData(std::string_view p_Key) const;

    // Adds `p_ValueAdd` to the total of `p_MoneyType`; the total stays within 0 and the int's top,
    // however large the stored total or the amount. Then raises evt_UpdateMoney with both totals.
    void SetMoney(int p_ValueAdd, MoneyType p_MoneyType);
    // The stored gold and diamond totals.
    Money GetMoney() const;

    // Replaces the level list with `p_Level` fresh levels (level 1 focused).
    void InitLv(int p_Level);
    // The stored level list (malformed records skipped, see SaveListText).
    std::vector<Level> GetLevel() const;
    // Records level `p_Level` cleared with `p_Stars` (never lowering its best stars) and focuses the
    // next level.
    void SetLevel(int p_Level, int p_Stars);

    // Sets the skin's flags in the skin list, adding its record when it is not listed.
    void UpdateSkin(ka::SkinName p_SkinName, bool p_IsOwned, bool p_IsEquipped);
    // The stored skin list (malformed records skipped, see SaveListText).
    std::vector<Skin> GetSkin() const;

    // The first-run values: both volumes 0.5, vibration on, and the marker that they are stored.
    void InitData();
    // The stored vibration switch; on, the first run's value, when none is stored (a store that
    // could not be opened holds none).
    bool IsVibrationOn() const;
};

} // namespace ka::kit
