#pragma once

#include "core/RankData.h"
#include "core/SaveKey.h"
#include "core/SubscriberList.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ka {

// Typed access to the game's stored values in the settings store. Booleans are stored as the
// integers 1 and 0 and read as true only for 1; a leaderboard record is a group of keys under the
// prefix "Ranks" + its id.
//
// Every write is committed when it returns; writes that belong together (the rewards of one result,
// a purchase and its price) go in one Batch, committed in one transaction. The write operations
// return false when the store could not take the value (the store logs why); callers that cannot
// act on that may ignore it. A store that cannot be written keeps this run's values in memory (see
// SavingProblem).
class LocalDatabase {
public:
    LocalDatabase() = delete;

    // Values to store together with Save(const Batch&): all of them or none.
    class Batch {
    public:
        // Adds the integer under `key`.
        Batch& Save(std::string_view key, int value);
        // Adds 1 or 0 under `key`.
        Batch& Save(std::string_view key, bool value);
        // Adds the text under `key`.
        Batch& Save(std::string_view key, std::string_view value);
        // Adds the text under `key` (without it a text literal would be taken for a bool).
        Batch& Save(std::string_view key, const char* value);
        // Adds the gold under "Gold", with SaveGold's rules when the batch is saved.
        Batch& SaveGold(int value);
        // Adds the rank record under the key's name + rankData.Id, as Save(SaveKey, RankData) stores it.
        Batch& Save(SaveKey key, const RankData& rankData);

    private:
        friend class LocalDatabase;
        struct Entry {
            std::string key;
            std::variant<int, std::string> value;
        };
        std::vector<Entry> m_entries;
        std::optional<int> m_gold;
    };

    // Called with the new gold before it is stored.
    static inline constinit SubscriberList<int> onGoldUpdate{"onGoldUpdate"};
    // Called with the new sound setting before it is stored.
    static inline constinit SubscriberList<bool> onSoundUpdate{"onSoundUpdate"};
    // Called with the new music setting before it is stored.
    static inline constinit SubscriberList<bool> onMusicUpdate{"onMusicUpdate"};

    // Stores 1 or 0 under `key`.
    static bool Save(std::string_view key, bool value);
    // Stores the integer under `key`.
    static bool Save(std::string_view key, int value);
    // Stores the text under `key`.
    static bool Save(std::string_view key, std::string_view value);
    // Stores the text under `key` (without it a text literal would be taken for a bool).
    static bool Save(std::string_view key, const char* value);
    // Stores 1 or 0 under the key's name.
    static bool Save(bool value, SaveKey key);
    // Stores the record under the key's name + rankData.Id: the prefix key holds the id, then one key
    // per field (NAME, RANK, NATIONAL, LEVEL, EXP, DEVELOP_FACTOR), the enumerations reduced to a byte.
    static bool Save(SaveKey key, const RankData& rankData);

    // Refuses a negative value (false, nobody notified); otherwise notifies onGoldUpdate, then stores
    // the value under "Gold".
    static bool SaveGold(int value);
    // Stores every value of `batch` in one transaction. A negative gold in it refuses the whole
    // batch (false, nothing stored, nobody notified); otherwise onGoldUpdate is notified with the
    // gold, then everything is stored.
    static bool Save(const Batch& batch);
    // Notifies onSoundUpdate for Sound, onMusicUpdate for Music (nobody for other keys), then stores
    // 1 or 0 under the key's name.
    static bool SaveSound(SaveKey key, bool value);

    // Whether the integer under the key's name equals 1; `defaultValue` when absent.
    static bool Load(SaveKey key, bool defaultValue);
    // Whether the integer under `key` equals 1; `defaultValue` when absent.
    static bool Load(std::string_view key, bool defaultValue);
    // The integer under `key`, `defaultValue` when absent.
    static int LoadInt(std::string_view key, int defaultValue = 0);
    // The stored progress under `key`, within its range: Level, AtkUpLevel and HpUpLevel from 1
    // (default 1), CurrentExp, PreExp and Gold from 0 (default 0); other keys read as LoadInt with 0.
    // A value below its range would trap the player (a level the experience curve has no value for,
    // negative health, rewards that never lift the gold above zero): it is repaired to the lowest
    // valid value, logged, and its old row kept in the store's rejected table.
    static int LoadProgress(SaveKey key);
    // The text under `key`, empty when absent.
    static std::string LoadString(std::string_view key);
    // Fills `rankData` from the record under the key's name + rankData.Id and returns it; nullptr
    // (rankData untouched) when the record's prefix key is absent. Missing fields get their defaults:
    // empty name, rank 0, nationality 0, level 1, experience 0, develop factor 0.
    static RankData* Load(SaveKey key, RankData& rankData);

    // What LoadRecord found.
    enum class RecordRead {
        Loaded,  // the record, every stored field readable
        Absent,  // no record: its prefix key is not stored
        Damaged, // the record exists but a stored field cannot be read as its type
    };
    // Load with the reason when it finds nothing usable: fills `rankData` like Load for a record that
    // exists (a damaged field gets its default), and says whether a stored field was damaged.
    static RecordRead LoadRecord(SaveKey key, RankData& rankData);

    // Whether a value is stored under `key`.
    static bool IsExist(std::string_view key);
    // Whether a value is stored under the key's name + `bonusKey`.
    static bool IsExist(SaveKey key, std::string_view bonusKey);

    // Why progress cannot be saved (the store cannot be written or opened), for the player; empty
    // while it is saved.
    static std::string SavingProblem();
    // Whether the progress stored before this run could not be read, so that the store started
    // afresh (the old file is kept beside it, and the log names it), for the player.
    static bool ProgressWasSetAside();
};

} // namespace ka
