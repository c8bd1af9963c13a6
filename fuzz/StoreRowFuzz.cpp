// The store's reads of whatever a damaged or edited file holds: a row of any type and value under
// the game's keys and a leaderboard record, read through the store facade. Reads give a value in
// range or the default, never a crash, and the progress keys never read below their range.
#include "ScratchStore.h"
#include "core/LocalDatabase.h"
#include "core/SaveKey.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

const char* const kKeys[] = {"Level",     "Gold",         "CurrentExp",    "PreExp",
                             "HpUpLevel", "AtkUpLevel",   "Sound",         "RankIdList",
                             "Ranksabc",  "RanksabcNAME", "RanksabcLEVEL", "RanksabcNATIONAL"};
const char* const kTypes[] = {"int", "float", "string"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchStore fixture;
    if (size < 2) {
        return 0;
    }
    const char* key = kKeys[data[0] % std::size(kKeys)];
    const char* type = kTypes[(data[0] / std::size(kKeys)) % 3];
    const std::uint8_t kind = data[1] % 4;
    const char* rest = reinterpret_cast<const char*>(data + 2);
    const int restSize = static_cast<int>(size - 2);

    sqlite3_exec(fixture.raw, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    sqlite3_bind_text(fixture.insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(fixture.insert, 2, type, -1, SQLITE_STATIC);
    std::int64_t integer = 0;
    double real = 0.0;
    std::memcpy(&integer, rest, std::min<std::size_t>(sizeof integer, size - 2));
    std::memcpy(&real, rest, std::min<std::size_t>(sizeof real, size - 2));
    switch (kind) {
    case 0:
        sqlite3_bind_int64(fixture.insert, 3, integer);
        break;
    case 1:
        sqlite3_bind_double(fixture.insert, 3, real);
        break;
    case 2:
        sqlite3_bind_text(fixture.insert, 3, rest, restSize, SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_blob(fixture.insert, 3, rest, restSize, SQLITE_STATIC);
        break;
    }
    sqlite3_step(fixture.insert);
    sqlite3_reset(fixture.insert);
    if (sqlite3_changes(fixture.raw) == 1 && std::string(key) == "Ranksabc") {
        // A record exists only with its prefix key; give it fields to read too.
        sqlite3_exec(fixture.raw,
                     "INSERT INTO prefs VALUES ('RanksabcLEVEL', 'int', '9x'), ('RanksabcNAME', 'int', 3.5)",
                     nullptr, nullptr, nullptr);
    }

    (void)ka::LocalDatabase::LoadInt(key, 0);
    (void)ka::LocalDatabase::LoadString(key);
    (void)ka::LocalDatabase::Load(key, true);
    (void)engine::SettingsStore::instance().getFloat(key, 0.0f);
    ka::RankData record;
    record.Id = "abc";
    (void)ka::LocalDatabase::Load(ka::SaveKey::Ranks, record);
    for (const ka::SaveKey progress :
         {ka::SaveKey::Level, ka::SaveKey::Gold, ka::SaveKey::CurrentExp, ka::SaveKey::HpUpLevel}) {
        const int lowest = progress == ka::SaveKey::Level || progress == ka::SaveKey::HpUpLevel ? 1 : 0;
        if (ka::LocalDatabase::LoadProgress(progress) < lowest) {
            std::abort();
        }
    }
    return 0;
}
