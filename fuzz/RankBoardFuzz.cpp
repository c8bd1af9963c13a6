// The leaderboard's reads of a stored board that was damaged or edited: any id list text (empty ids,
// runs of spaces, unprintable bytes, ids listed twice, huge texts) and records whose fields hold any
// type and value. Loading skips what it cannot use and never crashes; every entry it keeps has a
// usable, unique id and readable fields, and it keeps at most RankStore::kMaxEntries.
#include "ScratchStore.h"
#include "core/LocalDatabase.h"
#include "core/RankStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace {

// Stores `value` under `key` as a row of type `type`, bound as the storage class `kind` picks.
void put(ScratchStore& store, const std::string& key, const char* type, std::uint8_t kind,
         std::string_view value) {
    sqlite3_bind_text(store.insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(store.insert, 2, type, -1, SQLITE_STATIC);
    const int size = static_cast<int>(value.size());
    switch (kind % 4) {
    case 0:
        sqlite3_bind_text(store.insert, 3, value.data(), size, SQLITE_TRANSIENT);
        break;
    case 1:
        sqlite3_bind_blob(store.insert, 3, value.data(), size, SQLITE_TRANSIENT);
        break;
    case 2:
        sqlite3_bind_int64(store.insert, 3, static_cast<std::int64_t>(std::hash<std::string_view>()(value)));
        break;
    default:
        sqlite3_bind_double(store.insert, 3, static_cast<double>(size) / 3.0);
        break;
    }
    sqlite3_step(store.insert);
    sqlite3_reset(store.insert);
}

const char* const kTypes[] = {"string", "int", "float"};
const char* const kFields[] = {"", "NAME", "RANK", "NATIONAL", "LEVEL", "EXP", "DEVELOP_FACTOR"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchStore fixture;
    if (size < 3) {
        return 0;
    }
    const std::uint8_t listKind = data[0];
    const std::uint8_t field = data[1];
    const std::uint8_t fieldKind = data[2];
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    // The list text, then after a NUL byte the value of one damaged field.
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    const std::string_view list = rest.substr(0, split);
    const std::string_view value = split < rest.size() ? rest.substr(split + 1) : std::string_view();

    sqlite3_exec(fixture.raw, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    // Two whole records the list may name, the player's and another, and then one field of one of
    // them replaced by the fuzzer's value.
    for (const char* id : {"a", "p"}) {
        ka::RankData entry;
        entry.Id = id;
        entry.Name = id;
        entry.Level = 3;
        ka::LocalDatabase::Save(ka::SaveKey::Ranks, entry);
    }
    put(fixture, "RankIdList", kTypes[listKind % 3], listKind / 3, list);
    put(fixture, "PlayerId", "string", 0, "p");
    const std::string record = std::string("Ranks") + ((field & 0x80) != 0 ? "p" : "a");
    put(fixture, record + kFields[(field & 0x7f) % std::size(kFields)], kTypes[fieldKind % 3], fieldKind / 3,
        value);

    const ka::RankStore::Loaded loaded = ka::RankStore::Load();
    if (loaded.ranks.size() > ka::RankStore::kMaxEntries) {
        std::abort();
    }
    std::set<std::string> ids;
    for (const ka::RankData& entry : loaded.ranks) {
        if (entry.Id.empty() || entry.Id.size() > ka::RankStore::kMaxIdLength ||
            !ids.insert(entry.Id).second) {
            std::abort();
        }
        if (entry.Id == loaded.playerId && entry.Level < 1) {
            std::abort();
        }
    }
    return 0;
}
