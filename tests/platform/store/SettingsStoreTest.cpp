/*
 * Checks the settings store against real SQLite files: what it saves and converts, and what it
 * does when its file is damaged, locked or read-only. Each test works in a temporary data folder,
 * and SettingsStore::instance() opens the store there. SettingsStore::close() ends a run, so the
 * next instance() reads the file again as a new start of the game would. RawConnection looks at
 * the same file from outside, to prepare odd contents, hold locks or see what was really
 * committed. LogCapture is made before the calls whose messages a test wants to count.
 */
#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempDataFolder.h"
#include "platform/store/WriteProtection.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using engine::SettingsStoreMode;
using engine::SettingsValue;
using testing_support::TempDataFolder;
using testing_support::WriteProtection;

namespace {

// A second, independent connection to a store file, as another running copy of the game would hold.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) {
        // Uses EXPECT because the ASSERT macros return from the function and do not compile in a
        // constructor. SQLite gives out a handle even when opening fails, and the destructor
        // closes it in that case too.
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    // A copy would close the same handle a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Runs several statements separated by semicolons. A transaction begun here stays open between
    // calls, which is how the tests hold a lock.
    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message != nullptr ? message : "");
        // SQLite allocates the message, so it has to be freed with SQLite's own function; null is
        // allowed.
        sqlite3_free(message);
    }
    // The first column of the first row of `sql`, as text.
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied into value first. A NULL column and a result without rows both give an empty
            // string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = text != nullptr ? text : "";
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// Opened as binary so that the bytes come unchanged. A file that cannot be opened gives an empty
// string.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // SQLite can keep "-wal" and "-shm" files beside a database. They are skipped here so that
        // one store moved aside counts as one backup.
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// All parts have to stand in the same error line; parts spread over several lines do not count.
bool loggedErrorMentioning(const LogCapture& log, const std::vector<std::string>& parts) {
    for (const auto& line : log.lines()) {
        bool all = line.level == LogLevel::Error;
        for (const auto& part : parts) {
            all = all && line.message.find(part) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

class SettingsStoreTest : public testing::Test {
protected:
    // Tests that meet a lock would otherwise wait the full two seconds for each refused call. The
    // timeout is static and shared by the whole process, so TearDown puts the longer one back.
    void SetUp() override { SettingsStore::setBusyTimeout(std::chrono::milliseconds(50)); }
    void TearDown() override { SettingsStore::setBusyTimeout(std::chrono::milliseconds(2000)); }

    TempDataFolder folder;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningAndAreCommittedOnReturn) {
    struct TextCase {
        std::string key;
        std::string value;
    };
    const TextCase texts[] = {
        {"Name", "PLAYER"},
        {"Empty", ""},
        {"Ключ", "Значение"},
        {"漢字🙂", "ünïcødé ✓ 🥊"},
        {"", "an empty key is a key too"},
    };
    const std::pair<std::string, int> ints[] = {{"Level", 1},
                                                {"Zero", 0},
                                                {"Min", std::numeric_limits<int>::min()},
                                                {"Max", std::numeric_limits<int>::max()}};
    // These values come back bit for bit or not at all: the smallest normal float and infinity
    // would be lost in a conversion that rounds or limits its range.
    const std::pair<std::string, float> floats[] = {{"Volume", 0.75f},
                                                    {"Tiny", std::numeric_limits<float>::min()},
                                                    {"Negative", -123.5f},
                                                    {"Infinite", std::numeric_limits<float>::infinity()}};

    SettingsStore& store = SettingsStore::instance();
    for (const auto& c : texts) {
        ASSERT_TRUE(store.setString(c.key, c.value)) << c.key;
    }
    for (const auto& [key, value] : ints) {
        ASSERT_TRUE(store.setInt(key, value)) << key;
    }
    for (const auto& [key, value] : floats) {
        ASSERT_TRUE(store.setFloat(key, value)) << key;
    }

    // Another connection sees every write while the store is still open: nothing waits for a flush.
    RawConnection other(folder.storeFile());
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs"),
              std::to_string(std::size(texts) + std::size(ints) + std::size(floats)));
    EXPECT_EQ(other.scalar("SELECT type FROM prefs WHERE key = 'Level'"), "int");
    // In this journal mode readers and a writer do not block each other, which the test with a
    // second, writing copy relies on.
    EXPECT_EQ(other.scalar("PRAGMA journal_mode"), "wal");

    // Without closing, the checks below could be answered by the instance that wrote the values.
    // The defaults they pass, 42 and "default", are not among the stored values, so a lost key
    // cannot go unnoticed.
    SettingsStore::close();
    SettingsStore& reopened = SettingsStore::instance();
    for (const auto& c : texts) {
        EXPECT_TRUE(reopened.hasKey(c.key)) << c.key;
        EXPECT_EQ(reopened.getString(c.key, "default"), c.value) << c.key;
    }
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(reopened.getInt(key, 42), value) << key;
    }
    for (const auto& [key, value] : floats) {
        EXPECT_EQ(reopened.getFloat(key, 42.0f), value) << key;
    }
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaultAndOtherTypesConvertWhenExact) {
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setInt("AnInt", 5));
    ASSERT_TRUE(store.setFloat("AFloat", 2.5f));
    ASSERT_TRUE(store.setString("AText", "12"));

    struct Case {
        const char* key;
        int intValue;
        float floatValue;
        std::string textValue;
    };
    const Case cases[] = {
        {"Missing", -1, -1.0f, "none"},
        {"AnInt", 5, 5.0f, "5"},
        {"AFloat", -1, 2.5f, "2.5"},
        {"AText", 12, 12.0f, "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.getInt(c.key, -1), c.intValue) << c.key;
        EXPECT_EQ(store.getFloat(c.key, -1.0f), c.floatValue) << c.key;
        EXPECT_EQ(store.getString(c.key, "none"), c.textValue) << c.key;
    }
    EXPECT_FALSE(store.hasKey("Missing"));

    // Writing another type replaces the value and its type.
    ASSERT_TRUE(store.setString("AnInt", "now a text"));
    // The old 5 must not come back: the new text is no number, so the default is returned.
    EXPECT_EQ(store.getInt("AnInt", -1), -1);
    EXPECT_EQ(store.getString("AnInt"), "now a text");
}

// Values as a damaged store, another tool or a hand edit leaves them: each is read as the value it
// exactly is, or refused with one log line and its row kept before anything can replace it.
TEST_F(SettingsStoreTest, DamagedValuesReadExactlyOrAreKeptAside) {
    struct Case {
        const char* what;
        const char* type;
        const char* sqlValue;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asText;
    };
    // An empty optional in the table means that the read is refused and has to give the caller's
    // default.
    const std::optional<int> refusedInt;
    const std::optional<float> refusedFloat;
    const std::optional<std::string> refusedText;
    const Case cases[] = {
        {"gold stored as a text", "int", "'500'", 500, 500.0f, "500"},
        {"a text with blanks and a sign", "int", "' +42 '", 42, 42.0f, " +42 "},
        {"a level stored as a float", "float", "2.0", 2, 2.0f, "2"},
        {"a whole number written as a real text", "string", "'3.0'", 3, 3.0f, "3.0"},
        {"a fraction", "int", "2.5", refusedInt, 2.5f, "2.5"},
        {"letters", "int", "'lots'", refusedInt, refusedFloat, "lots"},
        {"an empty text", "int", "''", refusedInt, refusedFloat, ""},
        {"beyond the integer range", "int", "2147483648", refusedInt, 2147483648.0f, "2147483648"},
        {"the bottom of the integer range", "int", "-2147483648", std::numeric_limits<int>::min(),
         -2147483648.0f, "-2147483648"},
        {"a 64-bit integer", "int", "9223372036854775807", refusedInt, refusedFloat, "9223372036854775807"},
        {"beyond the float range", "float", "1e300", refusedInt, refusedFloat, "1e+300"},
        {"a text of not a number", "float", "'nan'", refusedInt, refusedFloat, "nan"},
        {"a text of infinity", "float", "'inf'", refusedInt, std::numeric_limits<float>::infinity(), "inf"},
        {"bytes", "string", "x'00ff'", refusedInt, refusedFloat, refusedText},
        {"two signs", "int", "'+-5'", refusedInt, refusedFloat, "+-5"},
        {"hexadecimal", "int", "'0x10'", refusedInt, refusedFloat, "0x10"},
    };
    {
        // The inner scope closes this connection before the store opens the file. The value column
        // has no declared type, so SQLite keeps each value as it was written: '500' stays a text
        // and 2.5 a real.
        RawConnection raw(folder.storeFile());
        raw.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                 "('int','float','string')), value NOT NULL)");
        for (const Case& c : cases) {
            raw.exec(std::string("INSERT INTO prefs VALUES ('") + c.what + "', '" + c.type + "', " +
                     c.sqlValue + ")");
        }
    }
    SettingsStore& store = SettingsStore::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The second round repeats all three reads, so a refused value is asked for at least
        // twice; the log must still hold one line for it.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(store.getInt(c.what, -7), c.asInt.value_or(-7));
            EXPECT_EQ(store.getFloat(c.what, -7.0f), c.asFloat.value_or(-7.0f));
            EXPECT_EQ(store.getString(c.what, "default"), c.asText.value_or("default"));
        }
        // One refused read out of three is enough. "a fraction" reads well as a float and as a
        // text, but 2.5 is no integer, so its row is kept aside.
        const bool refused = !c.asInt || !c.asFloat || !c.asText;
        EXPECT_EQ(log.lines().size(), refused ? 1u : 0u) << "a refused value is logged once per run";
        if (refused) {
            EXPECT_TRUE(loggedErrorMentioning(log, {"\"" + std::string(c.what) + "\"", "prefs_rejected"}));
        }
    }

    // The refused rows are kept, once each, with their type, value and time; the store still holds
    // them until the game writes over them.
    ASSERT_TRUE(store.setInt("letters", 0));
    RawConnection other(folder.storeFile());
    // 11 of the 16 cases have at least one refused read. A row refused for both number types still
    // counts once.
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs_rejected"), "11");
    EXPECT_EQ(other.scalar("SELECT value || '|' || type FROM prefs_rejected WHERE key = 'letters'"),
              "lots|int");
    // As long as a date and time written as YYYY-MM-DD HH:MM:SS.
    EXPECT_EQ(other.scalar("SELECT length(rejected_at) FROM prefs_rejected WHERE key = 'letters'"), "19");
    EXPECT_EQ(other.scalar("SELECT typeof(value) FROM prefs_rejected WHERE key = 'bytes'"), "blob");

    // The next run reports them again but keeps no second copy.
    SettingsStore::close();
    // The kept row is found again after reopening, so the check for copies has to look in the file
    // and cannot rest on what one run remembers.
    EXPECT_EQ(SettingsStore::instance().getInt("a fraction", -7), -7);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs_rejected WHERE key = 'a fraction'"), "1");
}

TEST_F(SettingsStoreTest, QuotesInKeysAndValuesAreOnlyData) {
    const std::string hostile[] = {
        "x'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "\"; DELETE FROM prefs; --",
        "Robert'); UPDATE prefs SET value = 0; --",
    };
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setInt("Gold", 250));
    for (const std::string& text : hostile) {
        ASSERT_TRUE(store.setString(text, text)) << text;
        // Each text serves as a key, as a value and as part of a longer key, so quotes are tried
        // in every place where a call passes text.
        ASSERT_TRUE(store.setInt(text + "#", 1)) << text;
    }
    EXPECT_EQ(store.getInt("Gold", 0), 250);
    for (const std::string& text : hostile) {
        EXPECT_EQ(store.getString(text), text);
        EXPECT_TRUE(store.hasKey(text + "#"));
    }
    // Pasted into a query, this text would turn the condition into one that matches every row. As
    // a plain key it matches none.
    EXPECT_FALSE(store.hasKey("' OR '1'='1' --"));
    RawConnection other(folder.storeFile());
    // Gold plus two rows for each of the four texts makes 9; a dropped or emptied table would show
    // here.
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs"), std::to_string(1 + 2 * std::size(hostile)));
}

TEST_F(SettingsStoreTest, NotANumberIsRefusedWithAnError) {
    LogCapture log;
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setFloat("Volume", 0.5f));
    EXPECT_FALSE(store.setFloat("Volume", std::numeric_limits<float>::quiet_NaN()));
    // The refused write leaves the earlier value. 0.5 is exact in binary, so comparing with == is
    // sound.
    EXPECT_EQ(store.getFloat("Volume"), 0.5f);
    EXPECT_TRUE(loggedErrorMentioning(log, {"Volume", "not a number"}));
}

// An unusable file is kept byte for byte under a new name, and the game carries on with a fresh store.
TEST_F(SettingsStoreTest, MovesAnUnusableFileAsideAndStartsFresh) {
    struct Case {
        const char* name;
        // Writes the unusable file at the given path. It has to be closed again on return, because
        // the test reads its bytes right after.
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"short text file", [](const std::filesystem::path& file) { std::ofstream(file) << "Gold=1000"; }},
        {"text file",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << "Gold=1000\nLevel=12\n" << std::string(900, 'x');
         }},
        {"other prefs layout",
         [](const std::filesystem::path& file) {
             // A proper database with a table of the right name but other columns, so opening it
             // succeeds and only a look at the layout can tell that it is not usable.
             RawConnection raw(file);
             raw.exec(
                 "CREATE TABLE prefs (key TEXT, value INTEGER); INSERT INTO prefs VALUES ('Gold', 1000)");
         }},
        {"other tables only",
         [](const std::filesystem::path& file) {
             RawConnection raw(file);
             raw.exec("CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('me', 3)");
         }},
        {"damaged pages",
         [](const std::filesystem::path& file) {
             {
                 // The scope closes the connection, so the rows are all in the file before its
                 // bytes are overwritten.
                 RawConnection raw(file);
                 raw.exec("BEGIN; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                          "value NOT NULL)");
                 for (int i = 0; i < 200; ++i) {
                     raw.exec("INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 'int', " +
                              std::to_string(i) + ")");
                 }
                 raw.exec("COMMIT");
             }
             std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites bytes 4104 to 6103. The first 4096, which hold the file header, stay
             // intact, so the file still looks like a database and the damage lies further in.
             io.seekp(4096 + 8);
             const std::string scribble(2000, '\x7f');
             io.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for this case alone. Making it also moves the data folder, so instance() opens
        // the file prepared here and not the one from the case before.
        TempDataFolder local;
        c.make(local.storeFile());
        // Read before the store opens the file, to compare with the backup afterwards.
        const std::string original = readBytes(local.storeFile());

        LogCapture log;
        SettingsStore& store = SettingsStore::instance();
        // The old files that mention Gold hold 1000, so 0 shows that nothing was taken over from
        // them.
        EXPECT_EQ(store.getInt("Gold", 0), 0);
        EXPECT_TRUE(store.setInt("Gold", 7));
        EXPECT_EQ(store.getInt("Gold", 0), 7);

        const auto backups = backupsIn(local.path());
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(readBytes(backups[0]), original);
        EXPECT_EQ(store.setAside(), backups[0]) << "for the player to hear of";
        EXPECT_TRUE(loggedErrorMentioning(log, {local.storeFile().string(), backups[0].string()}));
    }
    SettingsStore::close();
    EXPECT_TRUE(SettingsStore::instance().setAside().empty()) << "a usable store sets nothing aside";
}

TEST_F(SettingsStoreTest, ASecondUnusableFileGetsItsOwnBackup) {
    for (int round = 0; round < 2; ++round) {
        // Ends the run before the file is replaced, so that the next instance() has to open it and
        // find it unusable. The second round overwrites the fresh store that the first one made.
        SettingsStore::close();
        std::ofstream(folder.storeFile()) << "not a database, round " << round << std::string(600, '.');
        EXPECT_TRUE(SettingsStore::instance().setInt("Gold", round));
    }
    // Both rounds may fall within the same moment, so the second backup needs a name of its own
    // and must not replace the first.
    EXPECT_EQ(backupsIn(folder.path()).size(), 2u);
}

TEST_F(SettingsStoreTest, AWriteIntoAStoreLockedByAnotherCopyFailsLoudly) {
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setInt("Gold", 5));

    RawConnection other(folder.storeFile());
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the rollback below. The
    // store's own write waits for the busy timeout and then fails.
    other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('Level', 'int', 3)");
    LogCapture log;
    EXPECT_FALSE(store.setInt("Gold", 9));
    EXPECT_TRUE(loggedErrorMentioning(log, {"\"Gold\"", folder.storeFile().string(), "locked"}));
    // Readers are not blocked by the other writer and see the last committed value.
    EXPECT_EQ(store.getInt("Gold", 0), 5);
    other.exec("ROLLBACK");

    // The same instance writes again once the lock is gone; a refused write does not end the run's
    // ability to save.
    EXPECT_TRUE(store.setInt("Gold", 9));
    EXPECT_EQ(store.getInt("Gold", 0), 9);
    EXPECT_TRUE(backupsIn(folder.path()).empty());
}

// A file that cannot even be read because another copy holds it exclusively is busy, not corrupt:
// it is left in place, and this run does not write over it with values made from defaults.
TEST_F(SettingsStoreTest, AStoreLockedWhileOpeningIsLeftInPlace) {
    RawConnection other(folder.storeFile());
    other.exec(
        "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
        "CHECK (type IN ('int','float','string')), value NOT NULL); INSERT INTO prefs VALUES ('Gold', 'int', "
        "40)");
    other.exec("BEGIN EXCLUSIVE");

    LogCapture log;
    SettingsStore& store = SettingsStore::instance();
    EXPECT_EQ(store.getInt("Gold", -1), -1);
    EXPECT_FALSE(store.hasKey("Gold"));
    // Two calls, getInt and hasKey, met the locked file, but the failure to open is logged once.
    EXPECT_EQ(log.count(LogLevel::Error, "Could not open the settings store " + folder.storeFile().string() +
                                             ": database is locked"),
              1);
    other.exec("COMMIT");
    // The lock is gone, yet this run still refuses. It has handed out -1 for Gold, and writing
    // what the game makes of that would destroy the saved 40.
    EXPECT_FALSE(store.setInt("Gold", 0));
    EXPECT_TRUE(backupsIn(folder.path()).empty());

    // A new run opens the file normally, finds the 40 and may write again.
    SettingsStore::close();
    EXPECT_EQ(SettingsStore::instance().getInt("Gold", -1), 40);
    EXPECT_TRUE(SettingsStore::instance().setInt("Gold", 41));
}

TEST_F(SettingsStoreTest, FollowsTheDataFolder) {
    TempDataFolder first;
    // Goes into the folder of first, since making it moved the data folder there.
    ASSERT_TRUE(SettingsStore::instance().setInt("Level", 3));

    const std::filesystem::path nested = folder.path() / "not" / "yet" / "there";
    // No close() is called: instance() has to notice by itself that the folder changed. It also
    // creates the three missing levels of the path.
    engine::DataFolder::setPath(nested);
    EXPECT_FALSE(SettingsStore::instance().hasKey("Level"));
    EXPECT_TRUE(SettingsStore::instance().setInt("Level", 8));
    EXPECT_TRUE(std::filesystem::exists(nested / SettingsStore::kFileName));

    engine::DataFolder::setPath(first.path());
    // Going back finds the old value, so the write of 8 went only to the nested folder.
    EXPECT_EQ(SettingsStore::instance().getInt("Level", 0), 3);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeGivesDefaultsAndFailedWrites) {
    std::ofstream(folder.path() / "plain-file") << "x";
    // A path below a plain file cannot become a folder, whatever the permissions are.
    engine::DataFolder::setPath(folder.path() / "plain-file" / "data");

    LogCapture log;
    SettingsStore& store = SettingsStore::instance();
    EXPECT_EQ(store.getInt("Level", 1), 1);
    EXPECT_FALSE(store.hasKey("Level"));
    EXPECT_FALSE(store.setInt("Level", 2));
    EXPECT_TRUE(loggedErrorMentioning(log, {"\"Level\""}));
    // The failed write names its key and the failed opening names the folder, so both causes can
    // be found in the log.
    EXPECT_TRUE(loggedErrorMentioning(log, {(folder.path() / "plain-file" / "data").string()}));
}

// A store in a folder, a file or on a mount that cannot be written still shows the saved progress;
// what the run adds is kept in memory, said once, and never reaches the file.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenShowsItsValuesAndKeepsTheRunsInMemory) {
    struct Case {
        const char* what;
        bool withStore;
        bool damaged;
        bool lockFolder;
        bool lockFile;
        // The values that reads must give before the run writes anything. Where no readable store
        // exists they equal the defaults passed below, 1 and 0.
        int level;
        int gold;
    };
    const Case cases[] = {
        {"a read-only folder", true, false, true, false, 2, 174},
        {"a read-only file in a writable folder", true, false, false, true, 2, 174},
        {"a read-only folder and file", true, false, true, true, 2, 174},
        {"a read-only folder without a store yet", false, false, true, false, 1, 0},
        {"a damaged store in a read-only folder", true, true, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder local;
        if (c.withStore && !c.damaged) {
            ASSERT_TRUE(
                SettingsStore::instance().setValues(std::vector<SettingsValue>{{"Level", 2}, {"Gold", 174}}));
            // Closing the last connection brings the written rows into the main file, so the bytes
            // read next are complete, and the store opens again only after the permissions have
            // changed.
            SettingsStore::close();
        } else if (c.damaged) {
            std::ofstream(local.storeFile()) << "Level=2" << std::string(700, '.');
        }
        const std::string original = c.withStore ? readBytes(local.storeFile()) : "";
        if (c.lockFile) {
            WriteProtection::makeReadOnly(local.storeFile());
        }
        if (c.lockFolder) {
            WriteProtection::makeReadOnly(local.path());
        }
        {
            WriteProtection protection;
            LogCapture log;
            SettingsStore& store = SettingsStore::instance();
            EXPECT_EQ(store.mode(), SettingsStoreMode::ReadOnly);
            EXPECT_NE(store.problem().find(local.storeFile().string()), std::string::npos) << store.problem();
            EXPECT_EQ(store.getInt("Level", 1), c.level);
            EXPECT_EQ(store.getInt("Gold", 0), c.gold);

            // Reported as done although the file stays as it is: the values hold for this run, and
            // the log line tells that they are not saved.
            EXPECT_TRUE(store.setValues(std::vector<SettingsValue>{{"Level", 3}, {"Gold", 200}}));
            EXPECT_TRUE(store.setString("Name", "kept"));
            EXPECT_EQ(store.getInt("Level", 1), 3) << "the run's progress stays";
            EXPECT_EQ(store.getInt("Gold", 0), 200);
            EXPECT_EQ(store.getString("Name"), "kept");
            EXPECT_TRUE(store.hasKey("Name"));
            // Counts calls and not values: setValues with two entries is one write and setString
            // is the other.
            EXPECT_EQ(store.unsavedWrites(), 2u);
            EXPECT_EQ(log.count(LogLevel::Error, "Progress cannot be saved: " + store.problem()), 1);
            // The damaged store has a second line because it is unreadable as well as unwritable.
            EXPECT_EQ(log.lines().size(), c.damaged ? 2u : 1u) << "said once, however many writes";

            // Closing drops what was kept in memory, so the next instance shows the file's values
            // again.
            SettingsStore::close();
            EXPECT_EQ(SettingsStore::instance().getInt("Level", 1), c.level) << "nothing reached the file";
            SettingsStore::close();
        }
        if (c.withStore) {
            EXPECT_EQ(readBytes(local.storeFile()), original);
        }
        // Even the damaged file is left under its own name, since a read-only folder does not
        // allow renaming.
        EXPECT_TRUE(backupsIn(local.path()).empty());
        // Permissions go back while local still exists, because files cannot be deleted from a
        // folder that is read-only.
        WriteProtection::makeWritable(local.path());
        if (c.withStore) {
            WriteProtection::makeWritable(local.storeFile());
        }
    }
}

TEST_F(SettingsStoreTest, SeveralValuesAreCommittedTogetherOrNotAtAll) {
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setValues(std::vector<SettingsValue>{{"Gold", 10}, {"Level", 1}}));
    const std::vector<SettingsValue> result{
        {"Gold", 84}, {"CurrentExp", 7}, {"Level", 2}, {"Name", std::string("x")}};

    RawConnection other(folder.storeFile());
    // Holds the write lock without changing anything, so the refusal of the whole group comes from
    // the lock alone.
    other.exec("BEGIN IMMEDIATE");
    LogCapture log;
    EXPECT_FALSE(store.setValues(result));
    // One line names every key of the group in the order given, so the log shows what was not
    // saved.
    EXPECT_TRUE(loggedErrorMentioning(log, {"\"Gold\", \"CurrentExp\", \"Level\", \"Name\"", "locked"}));
    other.exec("ROLLBACK");
    EXPECT_EQ(store.getInt("Gold", 0), 10) << "a refused transaction leaves every key as it was";
    EXPECT_FALSE(store.hasKey("CurrentExp"));

    // A value SQLite refuses in the middle takes back the ones before it.
    const std::vector<SettingsValue> broken{{"Gold", 99},
                                            {"Volume", std::numeric_limits<float>::quiet_NaN()}};
    EXPECT_FALSE(store.setValues(broken));
    EXPECT_EQ(store.getInt("Gold", 0), 10);

    EXPECT_TRUE(store.setValues(result));
    EXPECT_EQ(
        other.scalar("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs ORDER BY key)"),
        "CurrentExp=7,Gold=84,Level=2,Name=x");
}

TEST_F(SettingsStoreTest, AReplacedValueKeepsItsOldRow) {
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setInt("HpUpLevel", -40));
    ASSERT_TRUE(store.replaceKeepingOld({"HpUpLevel", 1}, "below 1"));
    // Brings the same bad value back after it was replaced, as if the fault had happened again, so
    // that the second replacement meets a row already kept.
    ASSERT_TRUE(store.setInt("HpUpLevel", -40));
    ASSERT_TRUE(store.replaceKeepingOld({"HpUpLevel", 1}, "below 1"));
    EXPECT_EQ(store.getInt("HpUpLevel", 0), 1);
    RawConnection other(folder.storeFile());
    // The kept row holds the old value with its type and the reason passed by the caller, while
    // the store itself now reads 1.
    EXPECT_EQ(other.scalar("SELECT key || ' ' || type || ' ' || value || ' ' || reason FROM prefs_rejected"),
              "HpUpLevel int -40 below 1");
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs_rejected"), "1") << "the same row is kept once";
}

} // namespace
