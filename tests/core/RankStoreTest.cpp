/*
 * Checks that a leaderboard comes back from the local key-value database as it was saved, and that
 * damage to part of it costs only the damaged entries. The board is stored as one list of ids,
 * each followed by a space, plus separate keys for each record, so a test can break one piece by
 * overwriting one key. Loading walks the id list, keeps readable entries in order, refreshes the
 * player's own entry from the stored progress and sums up what it skipped in one log line. The id
 * generator is tested here too, for its text form and its dependence on the random seed.
 */
#include "core/RankStore.h"

#include "core/LocalDatabase.h"
#include "core/Uuid.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using ka::LocalDatabase;
using ka::National;
using ka::RankData;
using ka::RankStore;
using ka::SaveKey;
using ka::Uuid;

namespace {

std::vector<std::string> idsOf(const std::vector<RankData>& ranks) {
    std::vector<std::string> ids;
    for (const RankData& entry : ranks) {
        ids.push_back(entry.Id);
    }
    return ids;
}

// Counts error lines alone, so that lines of other levels do not fail a test.
int errorLines(const LogCapture& log) {
    int count = 0;
    for (const auto& line : log.lines()) {
        count += line.level == LogLevel::Error ? 1 : 0;
    }
    return count;
}

class RankStoreTest : public testing::Test {
protected:
    // Gives each test an empty data folder, so a board saved by one test is not found by the next.
    testing_support::TempDataFolder folder;

    // Three simulated players and the player, as a first build stores them.
    std::vector<RankData> board() const {
        // The player's entry stands last, and the progress test reaches it as index 3.
        return {{"a1", "Lan", 0, National::Vietnamese, 4, 10},
                {"b2", "Wei", 0, National::China, 9, 20},
                {"c3", "Anna", 0, National::Germany, 2, 30},
                {"p0", "PLAYER", 0, National::Vietnamese, 1, 0}};
    }
};

TEST(Uuid, IsVersionFourTextAndFollowsTheSeed) {
    // Seeding makes the ids repeatable: the same seed further down must give the first two ids
    // again.
    engine::Random::seed(42);
    std::vector<std::string> sequence;
    std::set<std::string> made;
    for (int i = 0; i < 200; ++i) {
        const std::string id = Uuid::NewV4();
        sequence.push_back(id);
        ASSERT_TRUE(Uuid::IsUuidText(id)) << id;
        // Character 14 is the version digit. Character 19 carries the variant, whose top two bits
        // are 1 and 0, which leaves 8, 9, a or b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        made.insert(id);
    }
    // The set drops duplicates, so a size of 200 means that no id came twice.
    EXPECT_EQ(made.size(), 200u);
    engine::Random::seed(42);
    EXPECT_EQ(Uuid::NewV4(), sequence[0]);
    EXPECT_EQ(Uuid::NewV4(), sequence[1]);
}

TEST(Uuid, RecognisesOnlyTheHyphenatedLowercaseForm) {
    EXPECT_TRUE(Uuid::IsUuidText("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // Refused in turn are upper case, missing hyphens, a text of 35 characters instead of 36, and
    // an empty one.
    EXPECT_FALSE(Uuid::IsUuidText("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_FALSE(Uuid::IsUuidText("0f8fad5bd9cb469fa16570867728950e"));
    EXPECT_FALSE(Uuid::IsUuidText("0f8fad5b-d9cb-469f-a165-70867728950"));
    EXPECT_FALSE(Uuid::IsUuidText(""));
}

TEST_F(RankStoreTest, ABoardSavedWholeLoadsBackInListOrder) {
    EXPECT_FALSE(RankStore::Exists());
    ASSERT_TRUE(RankStore::Save(board(), "p0"));
    EXPECT_TRUE(RankStore::Exists());
    // The space is the only separator, so an id with a space in it would read back as two.
    EXPECT_EQ(LocalDatabase::LoadString("RankIdList"), "a1 b2 c3 p0 ");
    EXPECT_EQ(LocalDatabase::LoadString("PlayerId"), "p0");

    LogCapture log;
    const RankStore::Loaded loaded = RankStore::Load();
    EXPECT_EQ(loaded.playerId, "p0");
    EXPECT_EQ(loaded.ranks, board());
    EXPECT_EQ(errorLines(log), 0);
}

TEST_F(RankStoreTest, ThePlayersEntryFollowsTheStoredProgressAndIsStoredAgain) {
    ASSERT_TRUE(RankStore::Save(board(), "p0"));
    // These keys hold the player's progress apart from the board. Loading puts 8 and 55 into the
    // player's entry and also writes them back to its record, whose keys join "Ranks", the id and
    // the field name, as in Ranksp0LEVEL.
    ASSERT_TRUE(LocalDatabase::Save("Level", 8));
    ASSERT_TRUE(LocalDatabase::Save("CurrentExp", 55));
    const RankStore::Loaded loaded = RankStore::Load();
    ASSERT_EQ(loaded.ranks.size(), 4u);
    EXPECT_EQ(loaded.ranks[3].Level, 8);
    EXPECT_EQ(loaded.ranks[3].Exp, 55);
    EXPECT_EQ(LocalDatabase::LoadInt("Ranksp0LEVEL"), 8);
    EXPECT_EQ(LocalDatabase::LoadInt("Ranksp0EXP"), 55);
    // The simulated players are never rewritten.
    EXPECT_EQ(loaded.ranks[1], board()[1]);
}

// What a damaged or edited board loads as: the readable entries, and one log line for the rest.
TEST_F(RankStoreTest, DamagedEntriesAreSkippedWithOneLogLine) {
    struct Case {
        const char* what;
        // A view, so the huge lists are not copied into the table. The strings it points to must
        // stay alive and unchanged while the cases run.
        std::string_view list;
        std::vector<std::string> loaded;
    };
    // Built in place: concatenating onto a long string trips a false -Warray-bounds in GCC 12.
    std::string hugeId(10 * 1024 * 1024 + 4, 'x');
    // Puts a good id behind the 10 MB one, to show that loading skips the giant and still reads
    // what follows.
    hugeId.replace(hugeId.size() - 4, 4, " a1 ");
    std::string spaces(1024 * 1024 + 3, ' ');
    spaces.replace(spaces.size() - 3, 3, "c3 ");
    std::string manyIds;
    for (int i = 0; i < 1500; ++i) {
        manyIds += "a1 ";
    }
    // A repeated id keeps its first place only. The id with a line break inside is dropped whole,
    // not split into two, and entries after a bad one are still read.
    const Case cases[] = {
        {"the normal form", "a1 b2 c3 p0 ", {"a1", "b2", "c3", "p0"}},
        {"no space after the last id", "a1 b2", {"a1", "b2"}},
        {"empty ids inside", "a1  b2   c3 ", {"a1", "b2", "c3"}},
        {"only spaces", "     ", {}},
        {"an id without a record", "a1 zz b2 ", {"a1", "b2"}},
        {"an id listed twice", "a1 b2 a1 ", {"a1", "b2"}},
        {"a control character", "a1 b\n2 c3 ", {"a1", "c3"}},
        {"a 10 MB id", hugeId, {"a1"}},
        {"a long run of spaces", spaces, {"c3"}},
        {"more ids than a board holds", manyIds, {"a1"}},
        {"a non-numeric level", "a1 bad b2 ", {"a1", "b2"}},
        {"a record holding another id", "a1 twin ", {"a1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RankStore::Save(board(), "p0"));
        // Two broken records are planted in every case but matter only where the list names them:
        // one has text in its level, and the other, stored under twin, holds the id a1.
        RankData bad{"bad", "Bad", 0, National::Japan, 3, 0};
        ASSERT_TRUE(LocalDatabase::Save(SaveKey::Ranks, bad));
        ASSERT_TRUE(LocalDatabase::Save("RanksbadLEVEL", "9x"));
        ASSERT_TRUE(LocalDatabase::Save("Rankstwin", "a1"));
        // Written after the board is saved, because saving stores its own id list and would
        // replace this one.
        ASSERT_TRUE(LocalDatabase::Save("RankIdList", c.list));

        LogCapture log;
        const RankStore::Loaded loaded = RankStore::Load();
        EXPECT_EQ(idsOf(loaded.ranks), c.loaded);
        int leaderboardLines = 0;
        for (const auto& line : log.lines()) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            leaderboardLines += line.message.rfind("Leaderboard: skipped", 0) == 0 ? 1 : 0;
        }
        // Leaving off the last space is no damage, so this case expects no log line either.
        const bool damaged =
            std::string(c.what) != "the normal form" && std::string(c.what) != "no space after the last id";
        EXPECT_EQ(leaderboardLines, damaged ? 1 : 0);
        // Loading never rewrites what it skipped.
        EXPECT_EQ(LocalDatabase::LoadString("RankIdList"), c.list);
    }
}

TEST_F(RankStoreTest, TheLogLineSaysHowManyAndTheFirstReason) {
    ASSERT_TRUE(RankStore::Save(board(), "p0"));
    // Splits into a1, an empty id, zz and b2, which makes four entries; the last space adds no
    // fifth. The empty id and zz, which has no record, are skipped, and positions count from 1.
    ASSERT_TRUE(LocalDatabase::Save("RankIdList", "a1  zz b2 "));
    LogCapture log;
    (void)RankStore::Load();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Leaderboard: skipped 2 of the 4 stored entries, the first for an empty id at "
                             "position 2"));
}

TEST_F(RankStoreTest, ARecordTellsADamagedFieldFromAMissingOne) {
    RankData entry{"r1", "Rin", 0, National::Japan, 5, 7};
    ASSERT_TRUE(LocalDatabase::Save(SaveKey::Ranks, entry));
    RankData loaded;
    // The id must be set before reading, because the record's keys are built from it.
    loaded.Id = "r1";
    EXPECT_EQ(LocalDatabase::LoadRecord(SaveKey::Ranks, loaded), LocalDatabase::RecordRead::Loaded);
    EXPECT_EQ(loaded, entry);

    ASSERT_TRUE(LocalDatabase::Save("Ranksr1EXP", "lots"));
    loaded = RankData{};
    loaded.Id = "r1";
    EXPECT_EQ(LocalDatabase::LoadRecord(SaveKey::Ranks, loaded), LocalDatabase::RecordRead::Damaged);
    // The unreadable field reads as 0, and the plain Load below still returns the record. Only
    // LoadRecord tells the caller about the damage.
    EXPECT_EQ(loaded.Exp, 0);
    EXPECT_EQ(LocalDatabase::Load(SaveKey::Ranks, loaded), &loaded);

    RankData absent;
    absent.Id = "none";
    EXPECT_EQ(LocalDatabase::LoadRecord(SaveKey::Ranks, absent), LocalDatabase::RecordRead::Absent);
}

} // namespace
