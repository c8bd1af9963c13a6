/*
 * Exercises LocalDatabase's typed saves and loads over the key-value settings store, together with
 * the listener lists that SaveGold and SaveSound notify. The fixture gives each test its own data
 * folder, but the lists are static and outlive a test, so subscriptions have to be removed before
 * the test ends. Many tests save through one overload and read back through LoadInt or LoadString
 * with the textual key, which reveals the stored form and not just a matching round trip. The
 * later tests turn to refused writes, repaired progress and a read-only folder. Those that change
 * or inspect the folder call SettingsStore::close() first, so that the next access opens the store
 * again.
 */
#include "core/LocalDatabase.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempDataFolder.h"
#include "platform/store/WriteProtection.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using ka::DevelopFactor;
using ka::LocalDatabase;
using ka::National;
using ka::RankData;
using ka::SaveKey;
using testing_support::TempDataFolder;

namespace {

// Removes a subscription when the test is over, so no test leaks a listener into the next.
template <typename List>
class ScopedSubscription {
public:
    // Holds the list by reference, so the list must outlive this object. Callbacks here capture
    // test locals by reference; declare those locals before the subscription, so that they are
    // destroyed after it.
    ScopedSubscription(List& list, typename List::Callback callback)
        : m_list(list), m_id(list.subscribe(std::move(callback))) {}
    ~ScopedSubscription() { m_list.unsubscribe(m_id); }
    // A copy would hold the same id and unsubscribe it a second time.
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;

private:
    List& m_list;
    typename List::Id m_id;
};

class LocalDatabaseTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, and as a member the folder outlives the
    // locals of the test body.
    TempDataFolder folder;

    // Makes every store write fail: the data folder lies under a plain file.
    void breakTheDataFolder() {
        std::ofstream(folder.path() / "plain-file") << "x";
        // Closed before the path changes, so the next access has to open a store at the new place.
        SettingsStore::close();
        engine::DataFolder::setPath(folder.path() / "plain-file" / "data");
    }
};

TEST(SaveKeyTest, NamesAreTheKeyTexts) {
    const std::pair<SaveKey, const char*> cases[] = {
        {SaveKey::None, "None"},
        {SaveKey::Sound, "Sound"},
        {SaveKey::Music, "Music"},
        {SaveKey::Ranks, "Ranks"},
        {SaveKey::RankIdList, "RankIdList"},
        {SaveKey::PlayerId, "PlayerId"},
        {SaveKey::SkinEquiped, "SkinEquiped"},
        {SaveKey::SkinBuyed, "SkinBuyed"},
        {SaveKey::WeaponEquiped, "WeaponEquiped"},
        {SaveKey::WeaponBuyed, "WeaponBuyed"},
        {SaveKey::Level, "Level"},
        {SaveKey::CurrentExp, "CurrentExp"},
        {SaveKey::PreExp, "PreExp"},
        {SaveKey::Gold, "Gold"},
        {SaveKey::AtkUpLevel, "AtkUpLevel"},
        {SaveKey::HpUpLevel, "HpUpLevel"},
        {SaveKey::HintsDone, "HintsDone"},
    };
    // The position in the table is also the expected number: Gold stands at index 13 and must have
    // the value 13. Reordering enumerators, or inserting one in the middle, fails here.
    for (int value = 0; value < static_cast<int>(std::size(cases)); ++value) {
        EXPECT_EQ(static_cast<int>(cases[value].first), value);
        EXPECT_EQ(ka::toString(cases[value].first), cases[value].second);
    }
    // A value without an enumerator is turned into its decimal digits.
    EXPECT_EQ(ka::toString(static_cast<SaveKey>(99)), "99");
    EXPECT_EQ(ka::toString(National::England), "England");
    EXPECT_EQ(static_cast<int>(National::England), 4);
    EXPECT_EQ(ka::toString(DevelopFactor::VeryFast), "VeryFast");
    EXPECT_EQ(static_cast<int>(DevelopFactor::VeryFast), 4);
}

TEST_F(LocalDatabaseTest, AnEmptyStoreGivesTheDefaults) {
    EXPECT_TRUE(LocalDatabase::Load(SaveKey::Music, true));
    EXPECT_FALSE(LocalDatabase::Load(SaveKey::Sound, false));
    EXPECT_EQ(LocalDatabase::LoadInt("Level", 1), 1);
    EXPECT_EQ(LocalDatabase::LoadInt("Gold", 0), 0);
    EXPECT_EQ(LocalDatabase::LoadString("PlayerId"), "");
    EXPECT_FALSE(LocalDatabase::IsExist("Gold"));
    EXPECT_FALSE(LocalDatabase::IsExist(SaveKey::SkinBuyed, "Hockey01"));
}

TEST_F(LocalDatabaseTest, BooleansAreTrueOnlyForOne) {
    struct Case {
        int stored;
        bool expected;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(LocalDatabase::Save("Flag", c.stored));
        // Each stored number is read with both defaults, so a default that showed through would be
        // caught: a stored 2 must read as false even when the default is true.
        for (const bool defaultValue : {true, false}) {
            EXPECT_EQ(LocalDatabase::Load("Flag", defaultValue), c.expected) << c.stored;
        }
    }

    ASSERT_TRUE(LocalDatabase::Save("SkinBuyedHockey01", true));
    // This overload takes the value first and the key second. The stored 0 must then win over the
    // default of true when Music is loaded below.
    ASSERT_TRUE(LocalDatabase::Save(false, SaveKey::Music));
    EXPECT_EQ(LocalDatabase::LoadInt("SkinBuyedHockey01", -1), 1);
    EXPECT_EQ(LocalDatabase::LoadInt("Music", -1), 0);
    // Key and suffix are joined without a separator, giving the "SkinBuyedHockey01" saved above.
    EXPECT_TRUE(LocalDatabase::IsExist(SaveKey::SkinBuyed, "Hockey01"));
    EXPECT_FALSE(LocalDatabase::Load(SaveKey::Music, true));
}

TEST_F(LocalDatabaseTest, TextsStayTexts) {
    // In overload resolution a literal converts to bool more readily than to std::string, so this
    // guards against "abc" being stored as a boolean.
    ASSERT_TRUE(LocalDatabase::Save("Literal", "abc"));
    ASSERT_TRUE(LocalDatabase::Save("Owned", std::string("ünïcødé")));
    EXPECT_EQ(LocalDatabase::LoadString("Literal"), "abc");
    EXPECT_EQ(LocalDatabase::LoadString("Owned"), "ünïcødé");
    // A text is not an integer, so reading it as one gives the default.
    EXPECT_EQ(LocalDatabase::LoadInt("Literal", 7), 7);
}

TEST_F(LocalDatabaseTest, SaveGoldRefusesNegativeValuesAndNotifiesBeforeStoring) {
    ASSERT_TRUE(LocalDatabase::SaveGold(30));
    std::vector<std::pair<int, int>> calls; // (notified value, gold in the store at that moment)
    ScopedSubscription subscription(LocalDatabase::onGoldUpdate, [&](int gold) {
        // Reads the store from inside the callback to fix the order of steps. The pair {0, 30}
        // below means listeners hear the new amount 0 while the store still holds 30, so a
        // listener must use its argument and not load the gold itself.
        calls.emplace_back(gold, LocalDatabase::LoadInt("Gold", -1));
    });

    EXPECT_FALSE(LocalDatabase::SaveGold(-1));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(LocalDatabase::LoadInt("Gold", -1), 30);

    // Zero is the lowest amount accepted; -1 above is turned away before any listener hears of it.
    EXPECT_TRUE(LocalDatabase::SaveGold(0));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 30}}));
    EXPECT_EQ(LocalDatabase::LoadInt("Gold", -1), 0);
}

TEST_F(LocalDatabaseTest, SaveSoundNotifiesOnlyTheMatchingList) {
    struct Case {
        SaveKey key;
        bool value;
        int soundCalls;
        int musicCalls;
    };
    const Case cases[] = {
        {SaveKey::Sound, false, 1, 0},
        {SaveKey::Music, false, 0, 1},
        {SaveKey::Music, true, 0, 1},
        {SaveKey::Level, true, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<bool> sound;
        std::vector<bool> music;
        ScopedSubscription soundSubscription(LocalDatabase::onSoundUpdate,
                                             [&](bool on) { sound.push_back(on); });
        ScopedSubscription musicSubscription(LocalDatabase::onMusicUpdate,
                                             [&](bool on) { music.push_back(on); });

        EXPECT_TRUE(LocalDatabase::SaveSound(c.key, c.value));
        EXPECT_EQ(static_cast<int>(sound.size()), c.soundCalls);
        EXPECT_EQ(static_cast<int>(music.size()), c.musicCalls);
        // Takes whichever list was called. For the Level row both are empty and the loop does
        // nothing.
        for (bool notified : sound.empty() ? music : sound) {
            EXPECT_EQ(notified, c.value);
        }
        EXPECT_EQ(LocalDatabase::LoadInt(ka::toString(c.key), -1), c.value ? 1 : 0);
    }
}

TEST_F(LocalDatabaseTest, SubscribersAreCalledInOrderAndRemovedByIdentity) {
    std::vector<std::string> calls;
    // Every closure shares the one calls vector by reference but owns a copy of its name, since
    // the parameter is gone once record returns.
    auto record = [&](std::string name) { return [&calls, name](int) { calls.push_back(name); }; };
    auto& list = LocalDatabase::onGoldUpdate;
    const auto first = list.subscribe(record("first"));
    const auto second = list.subscribe(record("first")); // the same callable again is a second subscriber
    const auto third = list.subscribe(record("third"));

    ASSERT_TRUE(LocalDatabase::SaveGold(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "third"}));

    // The two "first" entries look alike in the calls, so the result below cannot tell which one
    // went. That unsubscribe(first) still succeeds later shows that the id removed only its own
    // entry.
    EXPECT_TRUE(list.unsubscribe(second));
    EXPECT_FALSE(list.unsubscribe(second));
    calls.clear();
    ASSERT_TRUE(LocalDatabase::SaveGold(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    EXPECT_TRUE(list.unsubscribe(first));
    EXPECT_TRUE(list.unsubscribe(third));
    EXPECT_EQ(list.size(), 0u);
    // An empty callback is not added and yields id 0, the value the next test uses for "not
    // subscribed yet".
    EXPECT_EQ(list.subscribe(nullptr), 0u);
}

TEST_F(LocalDatabaseTest, ChangesMadeDuringANotificationApplyToTheNextOne) {
    auto& list = LocalDatabase::onSoundUpdate;
    std::vector<std::string> calls;
    ka::SubscriberList<bool>::Id late = 0;
    ka::SubscriberList<bool>::Id second = 0;
    // Captures late and second by reference because neither id is known yet; second is assigned
    // only after this call. In the first round this callback removes second and adds late, yet
    // second still runs and late does not. The second round then calls first and late.
    const auto first = list.subscribe([&](bool) {
        calls.push_back("first");
        // Limits the changes to the first round; otherwise each notification would add another
        // late listener.
        if (late == 0) {
            list.unsubscribe(second);
            late = list.subscribe([&](bool) { calls.push_back("late"); });
        }
    });
    second = list.subscribe([&](bool) { calls.push_back("second"); });

    ASSERT_TRUE(LocalDatabase::SaveSound(SaveKey::Sound, true));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    ASSERT_TRUE(LocalDatabase::SaveSound(SaveKey::Sound, true));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));

    list.unsubscribe(first);
    list.unsubscribe(late);
}

TEST_F(LocalDatabaseTest, AThrowingSubscriberIsLoggedAndTheGoldStillSaved) {
    int laterCalls = 0;
    // Subscribed ahead of the counting listener, so the exception is thrown before that one has
    // its turn. The count of 1 shows that the remaining listeners still run.
    ScopedSubscription broken(LocalDatabase::onGoldUpdate,
                              [](int) { throw std::runtime_error("counter gone"); });
    ScopedSubscription later(LocalDatabase::onGoldUpdate, [&](int) { ++laterCalls; });
    LogCapture log;

    EXPECT_TRUE(LocalDatabase::SaveGold(12));
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(LocalDatabase::LoadInt("Gold", 0), 12);
    EXPECT_TRUE(log.contains(LogLevel::Error, "A subscriber of onGoldUpdate failed: counter gone"));
}

TEST_F(LocalDatabaseTest, SubscribingFromManyThreadsLosesNoSubscription) {
    auto& list = LocalDatabase::onMusicUpdate;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Captures nothing, so the thread looks up the static list itself. Four threads add 200
        // subscriptions each, 800 in all, and every id must be found again on removal.
        threads.emplace_back([] {
            auto& list = LocalDatabase::onMusicUpdate;
            std::vector<ka::SubscriberList<bool>::Id> ids;
            for (int i = 0; i < 200; ++i) {
                ids.push_back(list.subscribe([](bool) {}));
            }
            for (auto id : ids) {
                EXPECT_TRUE(list.unsubscribe(id));
            }
        });
    }
    // Notifies while the other threads are still changing the list. How many callbacks run depends
    // on timing, so only the removals and the final size are checked.
    for (int i = 0; i < 50; ++i) {
        list.notify(true);
    }
    // Joined before the size is read, because a thread still running could hold subscriptions.
    // Destroying a joinable std::thread would also end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(LocalDatabaseTest, ARankRecordIsSevenKeysAndLoadsBackEqual) {
    const RankData saved{"abc", "Ngọc Ánh", 3, National::Japan, 17, 420, DevelopFactor::Fast};
    ASSERT_TRUE(LocalDatabase::Save(SaveKey::Ranks, saved));

    // Keys are "Ranks", then the record's Id, then a field suffix. The key without a suffix holds
    // the Id itself and marks the record as present.
    const char* keys[] = {"Ranksabc",      "RanksabcNAME", "RanksabcRANK",          "RanksabcNATIONAL",
                          "RanksabcLEVEL", "RanksabcEXP",  "RanksabcDEVELOP_FACTOR"};
    for (const char* key : keys) {
        EXPECT_TRUE(LocalDatabase::IsExist(key)) << key;
    }
    EXPECT_EQ(LocalDatabase::LoadString("Ranksabc"), "abc");
    EXPECT_EQ(LocalDatabase::LoadString("RanksabcNAME"), "Ngọc Ánh");
    EXPECT_EQ(LocalDatabase::LoadInt("RanksabcNATIONAL", -1), 3);
    EXPECT_EQ(LocalDatabase::LoadInt("RanksabcDEVELOP_FACTOR", -1), 3);

    RankData loaded;
    // The Id must be set before loading, since it is part of every key that is looked up.
    loaded.Id = "abc";
    EXPECT_EQ(LocalDatabase::Load(SaveKey::Ranks, loaded), &loaded);
    EXPECT_EQ(loaded, saved);
}

TEST_F(LocalDatabaseTest, RankRecordEnumerationsAreKeptInOneByte) {
    // Only the low byte is stored: 260 is 256 + 4 and becomes 4, which is England, while -1
    // becomes 255. Loading does not check the range, so the factor comes back as 255, a number
    // with no enumerator.
    RankData saved{"byte", "Odd", 0, static_cast<National>(260), 1, 0, static_cast<DevelopFactor>(-1)};
    ASSERT_TRUE(LocalDatabase::Save(SaveKey::Ranks, saved));
    EXPECT_EQ(LocalDatabase::LoadInt("RanksbyteNATIONAL", -1), 4);
    EXPECT_EQ(LocalDatabase::LoadInt("RanksbyteDEVELOP_FACTOR", -1), 255);

    RankData loaded;
    loaded.Id = "byte";
    ASSERT_NE(LocalDatabase::Load(SaveKey::Ranks, loaded), nullptr);
    EXPECT_EQ(loaded.Nationality, National::England);
    EXPECT_EQ(static_cast<int>(loaded.DevelopFactor), 255);
}

TEST_F(LocalDatabaseTest, ARecordWithoutItsPrefixKeyIsAbsent) {
    ASSERT_TRUE(LocalDatabase::Save("RanksghostNAME", "Ghost"));
    ASSERT_TRUE(LocalDatabase::Save("RanksghostLEVEL", 9));
    RankData probe{"ghost", "unchanged", 5, National::China, 2, 3, DevelopFactor::Slow};
    const RankData before = probe;

    // The field keys exist but "Ranksghost" does not, so the load returns null and must leave the
    // caller's record as it was.
    EXPECT_EQ(LocalDatabase::Load(SaveKey::Ranks, probe), nullptr);
    EXPECT_EQ(probe, before);
}

TEST_F(LocalDatabaseTest, MissingFieldsLoadWithTheirDefaults) {
    ASSERT_TRUE(LocalDatabase::Save("Rankslonely", "lonely"));
    RankData loaded{"lonely", "stale", 5, National::China, 9, 3, DevelopFactor::Slow};

    ASSERT_EQ(LocalDatabase::Load(SaveKey::Ranks, loaded), &loaded);
    // With the prefix key present, each missing field overwrites what the caller had: the name
    // "stale" becomes empty and level 9 becomes 1, not 0. The other numbers and enumerations fall
    // back to zero.
    EXPECT_EQ(loaded, (RankData{"lonely", "", 0, National::Vietnamese, 1, 0, DevelopFactor::VerySlow}));
}

// A write the store refuses is reported, not passed off as done.
TEST_F(LocalDatabaseTest, WritesTheStoreRefusesReturnFalse) {
    int notified = 0;
    ScopedSubscription subscription(LocalDatabase::onGoldUpdate, [&](int) { ++notified; });
    breakTheDataFolder();
    LogCapture log;

    EXPECT_FALSE(LocalDatabase::SaveGold(10));
    // Listeners are told before the write is tried, so they have already heard 10 although the
    // save returns false. A displayed amount can therefore differ from the stored one after a
    // failure.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(LocalDatabase::SaveSound(SaveKey::Music, true));
    EXPECT_FALSE(LocalDatabase::Save("Level", 2));
    EXPECT_FALSE(LocalDatabase::Save(SaveKey::Ranks, RankData{"abc", "A", 1, National::China, 1, 0, {}}));
    EXPECT_TRUE(
        log.count(LogLevel::Error, "Could not save \"Gold\": the settings store " +
                                       (folder.path() / "plain-file" / "data" / "settings.db").string() +
                                       " is not available") == 1);
}

TEST_F(LocalDatabaseTest, ABatchIsStoredWholeWithTheGoldRules) {
    ASSERT_TRUE(LocalDatabase::SaveGold(30));
    std::vector<std::pair<int, int>> calls; // (notified value, gold in the store at that moment)
    ScopedSubscription subscription(LocalDatabase::onGoldUpdate, [&](int gold) {
        calls.emplace_back(gold, LocalDatabase::LoadInt("Gold", -1));
    });

    LocalDatabase::Batch refused;
    // Level is added before the bad gold on purpose: even an entry that came first must not reach
    // the store.
    refused.Save("Level", 4).SaveGold(-1);
    EXPECT_FALSE(LocalDatabase::Save(refused));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(LocalDatabase::IsExist("Level")) << "a refused gold refuses the whole batch";

    LocalDatabase::Batch purchase;
    purchase.SaveGold(5).Save("SkinBuyedHockey01", true).Save("SkinEquiped", 3).Save("PlayerId", "me");
    EXPECT_TRUE(LocalDatabase::Save(purchase));
    // Gold in a batch follows the order of SaveGold: one notification with the new 5, sent while
    // the store still holds 30.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{5, 30}}));
    EXPECT_EQ(LocalDatabase::LoadInt("Gold", -1), 5);
    EXPECT_TRUE(LocalDatabase::Load("SkinBuyedHockey01", false));
    EXPECT_EQ(LocalDatabase::LoadInt("SkinEquiped", -1), 3);
    EXPECT_EQ(LocalDatabase::LoadString("PlayerId"), "me");
}

// Stored progress below its range traps the player; it is repaired once, and the old row kept.
TEST_F(LocalDatabaseTest, ProgressBelowItsRangeIsRepairedAndTheOldRowKept) {
    struct Case {
        SaveKey key;
        int stored;
        int read;
    };
    // The lowest value is 1 for the three level keys and 0 for gold and both experience keys.
    // There is no upper limit, so the largest int is read back unchanged.
    const Case cases[] = {
        {SaveKey::Level, 0, 1},
        {SaveKey::Level, std::numeric_limits<int>::min(), 1},
        {SaveKey::Level, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {SaveKey::HpUpLevel, -40, 1},
        {SaveKey::AtkUpLevel, -1, 1},
        {SaveKey::AtkUpLevel, 1, 1},
        {SaveKey::Gold, -5, 0},
        {SaveKey::Gold, 0, 0},
        {SaveKey::CurrentExp, -100, 0},
        {SaveKey::PreExp, -1, 0},
    };
    for (const Case& c : cases) {
        const std::string key = ka::toString(c.key);
        SCOPED_TRACE(key + " " + std::to_string(c.stored));
        ASSERT_TRUE(LocalDatabase::Save(key, c.stored));
        // Started after the save, so that only lines from the loads are counted.
        LogCapture log;
        EXPECT_EQ(LocalDatabase::LoadProgress(c.key), c.read);
        EXPECT_EQ(LocalDatabase::LoadInt(key, -99), c.read) << "the repair is stored";
        // The second load finds the repaired value and must stay silent, which is why one line is
        // expected for a repaired case and not two.
        EXPECT_EQ(LocalDatabase::LoadProgress(c.key), c.read);
        EXPECT_EQ(log.lines().size(), c.stored == c.read ? 0u : 1u);
    }
    EXPECT_EQ(LocalDatabase::LoadProgress(SaveKey::Sound), 0) << "not a progress key";

    // Releases the store before the test opens the same database file through its own SQLite
    // connection.
    SettingsStore::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Builds one "key=value" text per rejected row. Ordering by rowid gives the rows in the order
    // they were added, which the comparison below relies on.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key || '=' || value FROM prefs_rejected ORDER BY rowid", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> kept;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite's text pointer is valid only until the next step, so the text is copied into a
        // string at once.
        kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Seven rows from ten cases: the three values already in range leave none. Level appears
    // twice, so a later rejected value does not replace an earlier one under the same key.
    EXPECT_EQ(kept, (std::vector<std::string>{"Level=0", "Level=-2147483648", "HpUpLevel=-40",
                                              "AtkUpLevel=-1", "Gold=-5", "CurrentExp=-100", "PreExp=-1"}));
}

// A store that cannot be written keeps the run's progress and tells why, once.
TEST_F(LocalDatabaseTest, AnUnwritableStoreSaysWhyAndKeepsTheRunsProgress) {
    EXPECT_EQ(LocalDatabase::SavingProblem(), "");
    ASSERT_TRUE(LocalDatabase::Save("Level", 2));
    // Closed before the folder becomes read-only, so the store is opened again under the
    // protection and has to detect the problem itself.
    SettingsStore::close();
    testing_support::WriteProtection::makeReadOnly(folder.path());
    {
        testing_support::WriteProtection protection;
        EXPECT_NE(LocalDatabase::SavingProblem().find("cannot be written"), std::string::npos);
        EXPECT_EQ(LocalDatabase::LoadProgress(SaveKey::Level), 2);
        LocalDatabase::Batch result;
        result.SaveGold(50).Save("Level", 3);
        // Reports success although the folder cannot be written, because the values are kept for
        // the run and the loads below return them. A folder that cannot even be created, as in
        // breakTheDataFolder, makes saves return false instead.
        EXPECT_TRUE(LocalDatabase::Save(result));
        EXPECT_EQ(LocalDatabase::LoadProgress(SaveKey::Level), 3);
        EXPECT_EQ(LocalDatabase::LoadProgress(SaveKey::Gold), 50);
        SettingsStore::close();
    }
    // Undoes makeReadOnly before the fixture's folder is destroyed at the end of the test.
    testing_support::WriteProtection::makeWritable(folder.path());
}

} // namespace
