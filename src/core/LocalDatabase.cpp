/*
 * Translates the game's typed saves and loads into integer and text rows of one shared
 * engine::SettingsStore. Booleans become 1 or 0, and a rank record becomes a group of rows whose
 * keys start with a common prefix. A Batch only gathers entries in memory; nothing reaches the
 * store until it is passed to LocalDatabase::Save, which checks and announces its gold first.
 * SaveGold and SaveSound also notify before they write. Reading a record starts at its prefix row,
 * which decides whether the record exists.
 */
#include "core/LocalDatabase.h"

#include "core/GameConstant.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <cstdint>
#include <fmt/format.h>
#include <optional>
#include <vector>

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
    // The cast keeps the value modulo 256: 300 becomes 44 and -1 becomes 255.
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
    // A string_view must not be built from a null pointer, so null is stored as empty text.
    return Save(key, std::string_view(value != nullptr ? value : ""));
}

bool LocalDatabase::Save(bool value, SaveKey key) {
    return Save(toString(key), value);
}

bool LocalDatabase::Save(SaveKey key, const RankData& rankData) {
    // Going through a Batch commits the prefix row and the six field rows in one transaction, so a
    // record is not left half written.
    Batch record;
    record.Save(key, rankData);
    return Save(record);
}

LocalDatabase::Batch& LocalDatabase::Batch::Save(std::string_view key, int value) {
    m_entries.push_back({std::string(key), value});
    return *this;
}

LocalDatabase::Batch& LocalDatabase::Batch::Save(std::string_view key, bool value) {
    return Save(key, value ? 1 : 0);
}

LocalDatabase::Batch& LocalDatabase::Batch::Save(std::string_view key, std::string_view value) {
    m_entries.push_back({std::string(key), std::string(value)});
    return *this;
}

LocalDatabase::Batch& LocalDatabase::Batch::Save(std::string_view key, const char* value) {
    return Save(key, std::string_view(value != nullptr ? value : ""));
}

LocalDatabase::Batch& LocalDatabase::Batch::SaveGold(int value) {
    // The gold is kept twice: m_gold drives the check and the notification, the entry is what gets
    // stored. A plain Save under the same key leaves m_gold unset and so is neither checked nor
    // announced.
    m_gold = value;
    return Save(toString(SaveKey::Gold), value);
}

LocalDatabase::Batch& LocalDatabase::Batch::Save(SaveKey key, const RankData& rankData) {
    // With the prefix "Ranks" and the id "7", the id goes under "Ranks7" and the name under
    // "Ranks7NAME". LoadRecord builds the same keys, so a change to this layout must be made in
    // both places.
    const std::string prefix = join(toString(key), rankData.Id);
    return Save(prefix, std::string_view(rankData.Id))
        .Save(join(prefix, kNameKey), std::string_view(rankData.Name))
        .Save(join(prefix, kRankKey), rankData.Rank)
        .Save(join(prefix, kNationalKey), toByte(static_cast<std::int32_t>(rankData.Nationality)))
        .Save(join(prefix, kLevelKey), rankData.Level)
        .Save(join(prefix, kExpKey), rankData.Exp)
        .Save(join(prefix, kDevelopFactorKey), toByte(static_cast<std::int32_t>(rankData.DevelopFactor)));
}

bool LocalDatabase::Save(const Batch& batch) {
    // This check has to come before the notification, or subscribers would hear of gold that is
    // then refused.
    if (batch.m_gold && *batch.m_gold < 0) {
        return false;
    }
    if (batch.m_gold) {
        // A subscriber that reads the store from its callback still finds the old gold. If the
        // write below fails, the notification is not taken back.
        onGoldUpdate.notify(*batch.m_gold);
    }
    std::vector<engine::SettingsValue> values;
    values.reserve(batch.m_entries.size());
    for (const Batch::Entry& entry : batch.m_entries) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            values.push_back({entry.key, *number});
        } else {
            // Entry holds either an int or a string, so once the int test has failed this get
            // cannot throw.
            values.push_back({entry.key, std::get<std::string>(entry.value)});
        }
    }
    return store().setValues(values);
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
    // Only 1 counts as true: a stored 2 reads as false even when defaultValue is true.
    return store().getInt(key, defaultValue ? 1 : 0) == 1;
}

int LocalDatabase::LoadInt(std::string_view key, int defaultValue) {
    return store().getInt(key, defaultValue);
}

int LocalDatabase::LoadProgress(SaveKey key) {
    // Keys other than these three get a floor of 0, so a negative number under them is repaired as
    // well.
    const int lowest =
        key == SaveKey::Level || key == SaveKey::AtkUpLevel || key == SaveKey::HpUpLevel ? 1 : 0;
    const std::string name = toString(key);
    // Passing the floor as the default lets an absent key pass the range check, so a new player
    // causes no repair and no log entry.
    const int stored = store().getInt(name, lowest);
    if (stored >= lowest) {
        return stored;
    }
    // A stored level of 0 is replaced by 1 with the reason "below 1, repaired to 1". The caller
    // gets the floor whether or not this succeeds; the result only changes the wording of the log.
    const bool repaired = store().replaceKeepingOld(
        {name, lowest}, "below " + std::to_string(lowest) + ", repaired to " + std::to_string(lowest));
    engine::Log::error(
        fmt::format("The stored {} {} is below {}; {}", name, stored, lowest,
                    repaired ? "repaired it to " + std::to_string(lowest) + " and kept the old row aside"
                             : "using " + std::to_string(lowest) + " (the repair could not be saved)"));
    return lowest;
}

std::string LocalDatabase::LoadString(std::string_view key) {
    return store().getString(key, {});
}

RankData* LocalDatabase::Load(SaveKey key, RankData& rankData) {
    // A damaged record still returns the pointer, with defaults in its unreadable fields. Callers
    // that need to know the difference use LoadRecord.
    return LoadRecord(key, rankData) == RecordRead::Absent ? nullptr : &rankData;
}

LocalDatabase::RecordRead LocalDatabase::LoadRecord(SaveKey key, RankData& rankData) {
    // The caller must set rankData.Id beforehand, since it selects the record. The prefix is a
    // separate string, so overwriting Id below does not disturb the later lookups.
    const std::string prefix = join(toString(key), rankData.Id);
    if (!store().hasKey(prefix)) {
        return RecordRead::Absent;
    }
    bool damaged = false;
    // A field that is stored but unreadable is told apart from one never stored, which simply
    // takes its default.
    const auto text = [&](const std::string& fieldKey, std::string fallback) {
        if (std::optional<std::string> value = store().findString(fieldKey)) {
            return std::move(*value);
        }
        damaged = damaged || store().hasKey(fieldKey);
        return fallback;
    };
    const auto number = [&](const std::string& fieldKey, int fallback) {
        if (const std::optional<int> value = store().findInt(fieldKey)) {
            return *value;
        }
        // If the LEVEL row exists but cannot be read as an integer, hasKey is true, the record is
        // marked damaged and the level becomes 1. Once set, the flag stays set for the remaining
        // fields.
        damaged = damaged || store().hasKey(fieldKey);
        return fallback;
    };
    // The fallback is passed by value, so an unreadable id row leaves the caller's id in place.
    rankData.Id = text(prefix, rankData.Id);
    rankData.Name = text(join(prefix, kNameKey), {});
    rankData.Rank = number(join(prefix, kRankKey), 0);
    // A byte without an enumerator is kept as it is: 200 stays 200, and toString(National) prints
    // it as a number.
    rankData.Nationality = static_cast<National>(toByte(number(join(prefix, kNationalKey), 0)));
    rankData.Level = number(join(prefix, kLevelKey), 1);
    rankData.Exp = number(join(prefix, kExpKey), 0);
    rankData.DevelopFactor =
        static_cast<ka::DevelopFactor>(toByte(number(join(prefix, kDevelopFactorKey), 0)));
    return damaged ? RecordRead::Damaged : RecordRead::Loaded;
}

bool LocalDatabase::IsExist(std::string_view key) {
    return store().hasKey(key);
}

bool LocalDatabase::IsExist(SaveKey key, std::string_view bonusKey) {
    // With a record's id as bonusKey, this tests the same prefix row that LoadRecord looks for.
    return store().hasKey(join(toString(key), bonusKey));
}

std::string LocalDatabase::SavingProblem() {
    return store().problem();
}

bool LocalDatabase::ProgressWasSetAside() {
    return !store().setAside().empty();
}

} // namespace ka
