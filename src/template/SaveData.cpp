/*
 * Keeps the kit's progress in the settings store: typed reads and writes per key, with money,
 * levels, skins and switches built on them. Getters read the store at each call; the fields only
 * hold what the last change read or wrote. The level list and the skin list are each one text
 * under one key, so a change reads the whole text, lets SaveListText rebuild it and writes it
 * back.
 */
#include "template/SaveData.h"

#include "platform/math/Saturating.h"
#include "platform/store/SettingsStore.h"
#include "template/SaveDataKey.h"
#include "template/SaveListText.h"

#include <algorithm>

namespace ka::kit {

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::instance();
}

} // namespace

void SaveData::Awake() {
    SceneSingleton<SaveData>::Awake();
    // An instance that did not become the registered one stops here and does not go on to the
    // first-run values.
    if (_instance.get() != this) {
        return;
    }
    if (!GetBoolData(SaveDataKey::IsSecondTimeOpenGame)) {
        InitData();
    }
}

void SaveData::SaveDataWithKey(std::string_view p_Key, std::string_view p_Value) {
    store().setString(p_Key, p_Value);
}

void SaveData::SaveDataWithKey(std::string_view p_Key, const char* p_Value) {
    store().setString(p_Key, p_Value);
}

void SaveData::SaveDataWithKey(std::string_view p_Key, int p_Value) {
    store().setInt(p_Key, p_Value);
}

void SaveData::SaveDataWithKey(std::string_view p_Key, float p_Value) {
    store().setFloat(p_Key, p_Value);
}

void SaveData::SaveDataWithKey(std::string_view p_Key, bool p_Value) {
    store().setString(p_Key, p_Value ? "1" : "0");
}

std::string SaveData::GetStringData(std::string_view p_Key) const {
    return store().getString(p_Key);
}

int SaveData::GetIntData(std::string_view p_Key) const {
    return store().getInt(p_Key);
}

float SaveData::GetFloatData(std::string_view p_Key) const {
    return store().getFloat(p_Key);
}

// The bool overload writes "1" or "0"; an absent key reads as "" and so counts as false.
bool SaveData::GetBoolData(std::string_view p_Key) const {
    return store().getString(p_Key) == "1";
}

void SaveData::SetMoney(int p_ValueAdd, MoneyType p_MoneyType) {
    // Both totals are read afresh, so the sum starts from what is stored and not from an older
    // field value.
    _Gold = GetIntData(SaveDataKey::Gold_Total);
    _Diamond = GetIntData(SaveDataKey::Diamond_Total);
    // Adding -50 to a total of 30 gives -20, which is raised to 0.
    const auto added = [p_ValueAdd](int total) {
        return std::max(0, engine::saturatingAdd(total, p_ValueAdd));
    };
    switch (p_MoneyType) {
    case MoneyType::Gold:
        _Gold = added(_Gold);
        SaveDataWithKey(SaveDataKey::Gold_Total, _Gold);
        break;
    case MoneyType::Diamond:
        _Diamond = added(_Diamond);
        SaveDataWithKey(SaveDataKey::Diamond_Total, _Diamond);
        break;
    }
    evt_UpdateMoney.invoke(GetMoney());
}

Money SaveData::GetMoney() const {
    return Money{GetIntData(SaveDataKey::Gold_Total), GetIntData(SaveDataKey::Diamond_Total)};
}

void SaveData::InitLv(int p_Level) {
    SaveDataWithKey(SaveDataKey::Level_Current, SaveListText::freshLevels(p_Level));
}

std::vector<Level> SaveData::GetLevel() const {
    return SaveListText::readLevels(GetStringData(SaveDataKey::Level_Current));
}

void SaveData::SetLevel(int p_Level, int p_Stars) {
    // The field keeps the list as it was before this change.
    _lv = GetStringData(SaveDataKey::Level_Current);
    SaveDataWithKey(SaveDataKey::Level_Current, SaveListText::clearLevel(*_lv, p_Level, p_Stars));
}

void SaveData::UpdateSkin(ka::SkinName p_SkinName, bool p_IsOwned, bool p_IsEquipped) {
    _skins = GetStringData(SaveDataKey::Skins);
    SaveDataWithKey(SaveDataKey::Skins,
                    SaveListText::updateSkin(*_skins, p_SkinName, p_IsOwned, p_IsEquipped));
}

std::vector<Skin> SaveData::GetSkin() const {
    return SaveListText::readSkins(GetStringData(SaveDataKey::Skins));
}

void SaveData::InitData() {
    SaveDataWithKey(SaveDataKey::Music_Volume, 0.5f);
    SaveDataWithKey(SaveDataKey::Sound_Volume, 0.5f);
    SaveDataWithKey(SaveDataKey::Vibration_OnOff, true);
    // Written last: until this marker is stored, Awake runs the whole set again.
    SaveDataWithKey(SaveDataKey::IsSecondTimeOpenGame, true);
}

bool SaveData::IsVibrationOn() const {
    // GetBoolData alone would read an absent key as off, so the key's presence is checked first.
    return !engine::SettingsStore::instance().hasKey(SaveDataKey::Vibration_OnOff) ||
           GetBoolData(SaveDataKey::Vibration_OnOff);
}

} // namespace ka::kit
