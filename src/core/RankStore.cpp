/*
 * Stores the leaderboard as an id list plus one record per entry, and rebuilds it from them. Load
 * splits the list, checks each id, then fetches its record; anything unusable is counted and
 * passed over, so one bad entry does not lose the rest. Save writes records, player id and list as
 * one batch.
 */
#include "core/RankStore.h"

#include "core/LocalDatabase.h"
#include "core/SaveKey.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_set>

namespace ka {

namespace {

// Why a piece of the id list cannot name a record; empty when it can.
std::string_view idProblem(std::string_view id) {
    if (id.empty()) {
        return "an empty id";
    }
    if (id.size() > RankStore::kMaxIdLength) {
        return "an id too long to be one";
    }
    for (const char c : id) {
        // Bytes above 127 fail whether char is signed (negative, so below the space) or unsigned
        // (above '~').
        if (c <= ' ' || c > '~') {
            return "an id with a character that is not printable";
        }
    }
    return {};
}

// Counts what a load skipped and remembers the first reason, for its one log line.
struct Skipped {
    std::size_t count = 0;
    std::string first;

    void add(std::size_t position, std::string_view why) {
        if (count++ == 0) {
            first = fmt::format("{} at position {}", why, position + 1);
        }
    }
};

} // namespace

void RankStore::SplitList(std::string_view str, char signal,
                          const std::function<bool(std::string_view piece)>& piece) {
    std::size_t start = 0;
    for (std::size_t at = str.find(signal); at != std::string_view::npos; at = str.find(signal, start)) {
        if (!piece(str.substr(start, at - start))) {
            return;
        }
        start = at + 1;
    }
    // The text after the last signal is a piece too, even when empty.
    piece(str.substr(start));
}

bool RankStore::Exists() {
    return LocalDatabase::IsExist(toString(SaveKey::RankIdList));
}

RankStore::Loaded RankStore::Load() {
    Loaded loaded;
    const std::string list = LocalDatabase::LoadString(toString(SaveKey::RankIdList));
    loaded.playerId = LocalDatabase::LoadString(toString(SaveKey::PlayerId));
    // The space after the last id leaves one empty piece: the list's normal end, not damage.
    std::string_view ids = list;
    // Only one space is dropped, so a second one at the end still counts as an empty id.
    if (!ids.empty() && ids.back() == ' ') {
        ids.remove_suffix(1);
    }
    // One more than the separators: "a b" has one space and two ids.
    const std::size_t total =
        ids.empty() ? 0 : static_cast<std::size_t>(std::count(ids.begin(), ids.end(), ' ')) + 1;

    Skipped skipped;
    std::unordered_set<std::string> seen;
    std::size_t position = 0;
    const auto read = [&](std::string_view id) {
        const std::size_t i = position++;
        if (loaded.ranks.size() >= kMaxEntries) {
            skipped.add(i, fmt::format("more than {} entries", kMaxEntries));
            // Counts the ids that will not be visited: with 1005 ids and 1000 accepted, i is 1000,
            // so add counts one and this adds 4.
            skipped.count += total - i - 1;
            return false;
        }
        if (const std::string_view problem = idProblem(id); !problem.empty()) {
            skipped.add(i, problem);
            return true;
        }
        // An id stays seen even if its record turns out unusable, so a repeat is reported as
        // listed twice.
        if (!seen.emplace(id).second) {
            skipped.add(i, "an id listed twice");
            return true;
        }
        RankData entry;
        // Set before the read because the record's key builds on the id.
        entry.Id = id;
        const LocalDatabase::RecordRead record = LocalDatabase::LoadRecord(SaveKey::Ranks, entry);
        if (record == LocalDatabase::RecordRead::Absent) {
            skipped.add(i, "an id without a record");
            return true;
        }
        // The read may overwrite Id, so a record that names another id is refused as well.
        if (record == LocalDatabase::RecordRead::Damaged || entry.Id != id) {
            skipped.add(i, "a record with a field that cannot be read");
            return true;
        }
        if (entry.Id == loaded.playerId) {
            entry.Level = LocalDatabase::LoadProgress(SaveKey::Level);
            entry.Exp = LocalDatabase::LoadProgress(SaveKey::CurrentExp);
            LocalDatabase::Save(SaveKey::Ranks, entry);
        }
        loaded.ranks.push_back(std::move(entry));
        return true;
    };
    // SplitList would give one empty piece for an empty list, which would be logged as damage.
    if (!ids.empty()) {
        SplitList(ids, ' ', read);
    }
    if (skipped.count > 0) {
        engine::Log::error(fmt::format("Leaderboard: skipped {} of the {} stored entries, the first for {}",
                                       skipped.count, total, skipped.first));
    }
    return loaded;
}

bool RankStore::Save(const std::vector<RankData>& ranks, std::string_view playerId) {
    LocalDatabase::Batch board;
    for (const RankData& entry : ranks) {
        board.Save(SaveKey::Ranks, entry);
    }
    board.Save(toString(SaveKey::PlayerId), playerId);
    board.Save(toString(SaveKey::RankIdList), IdList(ranks));
    return LocalDatabase::Save(board);
}

std::string RankStore::IdList(const std::vector<RankData>& ranks) {
    std::string list;
    for (const RankData& entry : ranks) {
        list += entry.Id;
        // Added after the last id as well; Load takes that one off again.
        list += ' ';
    }
    return list;
}

} // namespace ka
