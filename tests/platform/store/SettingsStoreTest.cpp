#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempDataFolder.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using testing_support::TempDataFolder;

namespace {

// A second, independent connection to a store file, as another running copy of the game would hold.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message != nullptr ? message : "");
        sqlite3_free(message);
    }
    // The first column of the first row of `sql`, as text.
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = text != nullptr ? text : "";
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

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
    EXPECT_EQ(other.scalar("PRAGMA journal_mode"), "wal");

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

TEST_F(SettingsStoreTest, AbsentKeysAndOtherTypesGiveTheDefault) {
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
        {"AnInt", 5, -1.0f, "none"},
        {"AFloat", -1, 2.5f, "none"},
        {"AText", -1, -1.0f, "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.getInt(c.key, -1), c.intValue) << c.key;
        EXPECT_EQ(store.getFloat(c.key, -1.0f), c.floatValue) << c.key;
        EXPECT_EQ(store.getString(c.key, "none"), c.textValue) << c.key;
    }
    EXPECT_FALSE(store.hasKey("Missing"));

    // Writing another type replaces the value and its type.
    ASSERT_TRUE(store.setString("AnInt", "now a text"));
    EXPECT_EQ(store.getInt("AnInt", -1), -1);
    EXPECT_EQ(store.getString("AnInt"), "now a text");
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
        ASSERT_TRUE(store.setInt(text + "#", 1)) << text;
    }
    EXPECT_EQ(store.getInt("Gold", 0), 250);
    for (const std::string& text : hostile) {
        EXPECT_EQ(store.getString(text), text);
        EXPECT_TRUE(store.hasKey(text + "#"));
    }
    EXPECT_FALSE(store.hasKey("' OR '1'='1' --"));
    RawConnection other(folder.storeFile());
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs"), std::to_string(1 + 2 * std::size(hostile)));
}

TEST_F(SettingsStoreTest, NotANumberIsRefusedWithAnError) {
    LogCapture log;
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setFloat("Volume", 0.5f));
    EXPECT_FALSE(store.setFloat("Volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store.getFloat("Volume"), 0.5f);
    EXPECT_TRUE(loggedErrorMentioning(log, {"Volume", "not a number"}));
}

// An unusable file is kept byte for byte under a new name, and the game carries on with a fresh store.
TEST_F(SettingsStoreTest, MovesAnUnusableFileAsideAndStartsFresh) {
    struct Case {
        const char* name;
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
             io.seekp(4096 + 8);
             const std::string scribble(2000, '\x7f');
             io.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder local;
        c.make(local.storeFile());
        const std::string original = readBytes(local.storeFile());

        LogCapture log;
        SettingsStore& store = SettingsStore::instance();
        EXPECT_EQ(store.getInt("Gold", 0), 0);
        EXPECT_TRUE(store.setInt("Gold", 7));
        EXPECT_EQ(store.getInt("Gold", 0), 7);

        const auto backups = backupsIn(local.path());
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(readBytes(backups[0]), original);
        EXPECT_TRUE(loggedErrorMentioning(log, {local.storeFile().string(), backups[0].string()}));
    }
}

TEST_F(SettingsStoreTest, ASecondUnusableFileGetsItsOwnBackup) {
    for (int round = 0; round < 2; ++round) {
        SettingsStore::close();
        std::ofstream(folder.storeFile()) << "not a database, round " << round << std::string(600, '.');
        EXPECT_TRUE(SettingsStore::instance().setInt("Gold", round));
    }
    EXPECT_EQ(backupsIn(folder.path()).size(), 2u);
}

TEST_F(SettingsStoreTest, AWriteIntoAStoreLockedByAnotherCopyFailsLoudly) {
    SettingsStore& store = SettingsStore::instance();
    ASSERT_TRUE(store.setInt("Gold", 5));

    RawConnection other(folder.storeFile());
    other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('Level', 'int', 3)");
    LogCapture log;
    EXPECT_FALSE(store.setInt("Gold", 9));
    EXPECT_TRUE(loggedErrorMentioning(log, {"\"Gold\"", folder.storeFile().string(), "locked"}));
    // Readers are not blocked by the other writer and see the last committed value.
    EXPECT_EQ(store.getInt("Gold", 0), 5);
    other.exec("ROLLBACK");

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
    EXPECT_EQ(log.count(LogLevel::Error, "Could not open the settings store " + folder.storeFile().string() +
                                             ": database is locked"),
              1);
    other.exec("COMMIT");
    EXPECT_FALSE(store.setInt("Gold", 0));
    EXPECT_TRUE(backupsIn(folder.path()).empty());

    SettingsStore::close();
    EXPECT_EQ(SettingsStore::instance().getInt("Gold", -1), 40);
    EXPECT_TRUE(SettingsStore::instance().setInt("Gold", 41));
}

TEST_F(SettingsStoreTest, FollowsTheDataFolder) {
    TempDataFolder first;
    ASSERT_TRUE(SettingsStore::instance().setInt("Level", 3));

    const std::filesystem::path nested = folder.path() / "not" / "yet" / "there";
    engine::DataFolder::setPath(nested);
    EXPECT_FALSE(SettingsStore::instance().hasKey("Level"));
    EXPECT_TRUE(SettingsStore::instance().setInt("Level", 8));
    EXPECT_TRUE(std::filesystem::exists(nested / SettingsStore::kFileName));

    engine::DataFolder::setPath(first.path());
    EXPECT_EQ(SettingsStore::instance().getInt("Level", 0), 3);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeGivesDefaultsAndFailedWrites) {
    std::ofstream(folder.path() / "plain-file") << "x";
    engine::DataFolder::setPath(folder.path() / "plain-file" / "data");

    LogCapture log;
    SettingsStore& store = SettingsStore::instance();
    EXPECT_EQ(store.getInt("Level", 1), 1);
    EXPECT_FALSE(store.hasKey("Level"));
    EXPECT_FALSE(store.setInt("Level", 2));
    EXPECT_TRUE(loggedErrorMentioning(log, {"\"Level\""}));
    EXPECT_TRUE(loggedErrorMentioning(log, {(folder.path() / "plain-file" / "data").string()}));
}

} // namespace
