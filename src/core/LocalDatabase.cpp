#include "core/LocalDatabase.h"

#include "core/GameConstant.h"
#include "platform/store/SettingsStore.h"

#include <cstdint>

namespace ka {
namespace {

// Field keys of a stored rank record.
constexpr std::string_view kNameKey = GameConstant::NameKey;
constexpr std::string_view kRankKey = GameConstant::RankKey;
constexpr std::string_view kNationalKey = GameConstant::NationalKey;
constexpr std::string_view kLevelKey = GameConstant::LevelKey;
constexpr std::string_view kExpKey = GameConstant::ExpKey;
constexpr std::string_view kDevelopFactorKey = GameConstant::DevelopFactor;

engine::SettingsStore& store() {
    return engine::SettingsStore::instance();
}

std::string join(std::string_view prefix, std::string_view suffix) {
    std::string key(prefix);
    key += suffix;
    return key;
}

// The record keeps enumerations in one byte (0 to 255), both ways.
int toByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

bool LocalDatabase::Save(std::string_view key, bool value) {
    return store().setInt(key, value ? 1 : 0);
}

bool LocalDatabase::Save(std::string_view key, int value) {
    return store().setInt(key, value);
}

bool LocalDatabase::Save(std::string_view key, std::string_view value) {
    return store().setString(key, value);
}

bool LocalDatabase::Save(std::string_view key, const char* value) {
    return Save(key, std::string_view(value != nullptr ? value : ""));
}

bool LocalDatabase::Save(bool value, SaveKey key) {
    return Save(toString(key), value);
}

bool LocalDatabase::Save(SaveKey key, const RankData& rankData) {
    const std::string prefix = join(toString(key), rankData.Id);
    // Every field is attempted even after a failure, so one refused write loses only itself.
    bool saved = store().setString(prefix, rankData.Id);
    saved &= store().setString(join(prefix, kNameKey), rankData.Name);
    saved &= store().setInt(join(prefix, kRankKey), rankData.Rank);
    saved &=
        store().setInt(join(prefix, kNationalKey), toByte(static_cast<std::int32_t>(rankData.Nationality)));
    saved &= store().setInt(join(prefix, kLevelKey), rankData.Level);
    saved &= store().setInt(join(prefix, kExpKey), rankData.Exp);
    saved &= store().setInt(join(prefix, kDevelopFactorKey),
                            toByte(static_cast<std::int32_t>(rankData.DevelopFactor)));
    return saved;
}

bool LocalDatabase::SaveGold(int value) {
    if (value < 0) {
        return false;
    }
    onGoldUpdate.notify(value);
    return store().setInt(toString(SaveKey::Gold), value);
}

bool LocalDatabase::SaveSound(SaveKey key, bool value) {
    if (key == SaveKey::Sound) {
        onSoundUpdate.notify(value);
    } else if (key == SaveKey::Music) {
        onMusicUpdate.notify(value);
    }
    return Save(toString(key), value);
}

bool LocalDatabase::Load(SaveKey key, bool defaultValue) {
    return Load(toString(key), defaultValue);
}

bool LocalDatabase::Load(std::string_view key, bool defaultValue) {
    return store().getInt(key, defaultValue ? 1 : 0) == 1;
}

int LocalDatabase::LoadInt(std::string_view key, int defaultValue) {
    return store().getInt(key, defaultValue);
}

std::string LocalDatabase::LoadString(std::string_view key) {
    return store().getString(key, {});
}

RankData* LocalDatabase::Load(SaveKey key, RankData& rankData) {
    const std::string prefix = join(toString(key), rankData.Id);
    if (!store().hasKey(prefix)) {
        return nullptr;
    }
    rankData.Id = store().getString(prefix, rankData.Id);
    rankData.Name = store().getString(join(prefix, kNameKey), {});
    rankData.Rank = store().getInt(join(prefix, kRankKey), 0);
    rankData.Nationality = static_cast<National>(toByte(store().getInt(join(prefix, kNationalKey), 0)));
    rankData.Level = store().getInt(join(prefix, kLevelKey), 1);
    rankData.Exp = store().getInt(join(prefix, kExpKey), 0);
    rankData.DevelopFactor =
        static_cast<ka::DevelopFactor>(toByte(store().getInt(join(prefix, kDevelopFactorKey), 0)));
    return &rankData;
}

bool LocalDatabase::IsExist(std::string_view key) {
    return store().hasKey(key);
}

bool LocalDatabase::IsExist(SaveKey key, std::string_view bonusKey) {
    return store().hasKey(join(toString(key), bonusKey));
}

} // namespace ka
