#pragma once

#include "core/RankData.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

// The leaderboard as the store keeps it: "RankIdList", the id of every entry in list order, each
// followed by one space (so the text ends with a space); "PlayerId", the id of the player's entry;
// and one rank record per entry through LocalDatabase.
//
// The stored board may have been damaged or edited: an empty id (two spaces in a row), an id that is
// not one line of printable text or is over kMaxIdLength long, an id listed twice, an id without a
// record, a record with a field that cannot be read as its type, and the ids beyond the first
// kMaxEntries are each skipped, and one log line per load says how many and why the first was. The
// stored values are never changed for it: only the player's own record is written when loading.
class RankStore {
public:
    RankStore() = delete;

    // More ids than a board ever holds (one per simulated player and the player's): a longer list is
    // damage, and reading it all would stall the lobby.
    static constexpr std::size_t kMaxEntries = 1000;
    // Longer than any id the board makes (36 characters).
    static constexpr std::size_t kMaxIdLength = 64;

    // The board read back.
    struct Loaded {
        std::vector<RankData> ranks;
        std::string playerId;
    };

    // Calls `piece` with every piece of `str` between `signal` characters, empty pieces kept ("a b "
    // gives a, b and an empty piece), until it returns false; nothing is copied, so a huge damaged
    // text costs no memory.
    static void SplitList(std::string_view str, char signal,
                          const std::function<bool(std::string_view piece)>& piece);
    // Whether a board is stored (its id list exists).
    static bool Exists();
    // Reads the stored board in list order, skipping what is damaged (see above). The player's entry
    // takes the stored "Level" and "CurrentExp" and its record is stored again with them.
    static Loaded Load();
    // Stores every entry's record, `playerId` and the id list of `ranks` in one transaction, so that a
    // board is either stored whole or not at all. True when the store took it.
    static bool Save(const std::vector<RankData>& ranks, std::string_view playerId);
    // The id list text of `ranks`: each id followed by one space.
    static std::string IdList(const std::vector<RankData>& ranks);
};

} // namespace ka
