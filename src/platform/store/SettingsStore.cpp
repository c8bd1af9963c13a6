#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"

#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <strings.h>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::chrono::milliseconds g_busyTimeout{2000};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kExists = "SELECT 1 FROM prefs WHERE key = ?1";

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

// What opening the file found: only a file that is positively not ours is ever moved aside; a busy
// or unreadable one is left alone.
enum class OpenStatus { Ready, NotASettingsDatabase, Failed };

struct OpenResult {
    OpenStatus status;
    std::string reason;
};

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int busyMilliseconds() {
    return static_cast<int>(g_busyTimeout.count());
}

// Binds a view as text; an empty view may have no data pointer, which SQLite would bind as NULL.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr
               ? std::string_view{}
               : std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The first finding of an integrity check, whose report starts with a "*** in database" heading line.
std::string firstFinding(const std::string& report) {
    std::size_t start = 0;
    while (report.compare(start, 3, "***") == 0 && report.find('\n', start) != std::string::npos) {
        start = report.find('\n', start) + 1;
    }
    return report.substr(start, report.find('\n', start) - start);
}

// Local time, so the name of a moved-aside file tells the player when it happened.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

// A name next to `file` that no earlier backup uses.
std::filesystem::path backupPathFor(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error) ||
                    std::filesystem::exists(withSuffix(candidate, "-wal"), error);
         ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace

struct SettingsStore::Impl {
    std::filesystem::path folder;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* exists = nullptr;
    // A store that could not be opened stays closed until close() or a change of folder: once the
    // game has read defaults in its place, writing values derived from them into the real store
    // later would overwrite the player's progress.
    bool openFailed = false;

    ~Impl() { disconnect(); }

    void disconnect() {
        for (sqlite3_stmt** statement : {&select, &upsert, &exists}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    void reset() {
        disconnect();
        folder.clear();
        file.clear();
        openFailed = false;
    }

    OpenResult failure(int rc) const {
        return {isCorruption(rc) ? OpenStatus::NotASettingsDatabase : OpenStatus::Failed, sqlite3_errmsg(db)};
    }

    // Runs `sql` to the end; the first column of its first row goes to `firstValue`.
    int run(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
        bool first = true;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (first && firstValue != nullptr) {
                *firstValue = std::string(columnText(statement, 0));
            }
            first = false;
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Whether the file holds our table (or nothing yet); reads only, so a foreign file is not touched.
    OpenResult checkSchema(bool& needsTable) {
        struct Column {
            std::string name;
            std::string type;
            int notNull;
            int primaryKey;
        };
        static const Column expected[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};

        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
        if (rc != SQLITE_OK) {
            return failure(rc);
        }
        std::vector<Column> columns;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            columns.push_back({std::string(columnText(statement, 1)), std::string(columnText(statement, 2)),
                               sqlite3_column_int(statement, 3), sqlite3_column_int(statement, 5)});
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            return failure(rc);
        }

        needsTable = columns.empty();
        if (needsTable) {
            std::string objects;
            if (rc = run("SELECT count(*) FROM sqlite_master", &objects); rc != SQLITE_OK) {
                return failure(rc);
            }
            if (objects != "0") {
                return {OpenStatus::NotASettingsDatabase, "it holds other tables and no prefs table"};
            }
            return {OpenStatus::Ready, {}};
        }
        bool same = columns.size() == std::size(expected);
        for (std::size_t i = 0; same && i < columns.size(); ++i) {
            same = columns[i].name == expected[i].name &&
                   strcasecmp(columns[i].type.c_str(), expected[i].type.c_str()) == 0 &&
                   columns[i].notNull == expected[i].notNull &&
                   columns[i].primaryKey == expected[i].primaryKey;
        }
        if (!same) {
            return {OpenStatus::NotASettingsDatabase, "its prefs table has another layout"};
        }
        return {OpenStatus::Ready, {}};
    }

    OpenResult connect() {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            return {OpenStatus::Failed, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyMilliseconds());

        // The first read of the file: a file that is no database, or a damaged one, shows up here.
        std::string check;
        if (rc = run("PRAGMA quick_check(1)", &check); rc != SQLITE_OK) {
            return failure(rc);
        }
        if (check != "ok") {
            return {OpenStatus::NotASettingsDatabase, "damaged: " + firstFinding(check)};
        }
        bool needsTable = false;
        if (OpenResult schema = checkSchema(needsTable); schema.status != OpenStatus::Ready) {
            return schema;
        }
        if (rc = run("PRAGMA journal_mode=WAL"); rc != SQLITE_OK) {
            return failure(rc);
        }
        if (rc = run("PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) {
            return failure(rc);
        }
        if (needsTable) {
            if (rc = run(kCreateTable); rc != SQLITE_OK) {
                return failure(rc);
            }
        }
        const std::pair<const char*, sqlite3_stmt**> cached[] = {
            {kSelect, &select}, {kUpsert, &upsert}, {kExists, &exists}};
        for (auto [sql, statement] : cached) {
            if (rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
                rc != SQLITE_OK) {
                return failure(rc);
            }
        }
        return {OpenStatus::Ready, {}};
    }

    // Renames the unusable file (and its write-ahead log, which must not be replayed onto the fresh
    // store) out of the way. False when it could not be moved: then nothing is opened over it.
    bool moveAside(const std::string& reason) {
        const std::filesystem::path backup = backupPathFor(file);
        std::error_code error;
        std::filesystem::rename(file, backup, error);
        const std::filesystem::path wal = withSuffix(file, "-wal");
        if (!error && std::filesystem::exists(wal, error)) {
            std::filesystem::rename(wal, withSuffix(backup, "-wal"), error);
        }
        if (error) {
            Log::error(fmt::format(
                "The settings store {} is not a usable settings database ({}) and could not be moved "
                "to {}: {}; settings are not saved until it is moved",
                file.string(), reason, backup.string(), error.message()));
            return false;
        }
        std::filesystem::remove(withSuffix(file, "-shm"), error);
        Log::error(
            fmt::format("The settings store {} is not a usable settings database ({}); moved it to {} and "
                        "started a fresh store",
                        file.string(), reason, backup.string()));
        return true;
    }

    bool ensureOpen() {
        if (db != nullptr) {
            return true;
        }
        if (openFailed) {
            return false;
        }
        folder = DataFolder::path();
        file = folder / kFileName;
        openFailed = true;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            Log::error(fmt::format("Could not create the data folder {} for the settings store: {}",
                                   folder.string(), error.message()));
            return false;
        }
        OpenResult result = connect();
        if (result.status == OpenStatus::NotASettingsDatabase) {
            disconnect();
            if (!moveAside(result.reason)) {
                return false;
            }
            result = connect();
        }
        if (result.status != OpenStatus::Ready) {
            Log::error(fmt::format("Could not open the settings store {}: {}", file.string(), result.reason));
            disconnect();
            return false;
        }
        openFailed = false;
        return true;
    }

    // Steps the cached select for `key`; calls `extract` with the statement when the row was written
    // as `type`.
    template <typename T, typename Extract>
    T read(std::string_view key, std::string_view type, T defaultValue, Extract extract) {
        if (!ensureOpen()) {
            return defaultValue;
        }
        bindText(select, 1, key);
        T value = defaultValue;
        const int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW) {
            if (columnText(select, 0) == type) {
                if (std::optional<T> stored = extract(select)) {
                    value = std::move(*stored);
                } else {
                    Log::error(fmt::format(
                        "The settings store {} holds a malformed {} under \"{}\"; using the default",
                        file.string(), type, key));
                }
            }
        } else if (rc != SQLITE_DONE) {
            Log::error(fmt::format("Could not read \"{}\" from the settings store {}: {}", key, file.string(),
                                   sqlite3_errmsg(db)));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return value;
    }

    template <typename Bind>
    bool write(std::string_view key, std::string_view type, Bind bindValue) {
        if (!ensureOpen()) {
            Log::error(fmt::format("Could not save \"{}\": the settings store {} is not available", key,
                                   file.string()));
            return false;
        }
        bindText(upsert, 1, key);
        bindText(upsert, 2, type);
        bindValue(upsert, 3);
        const int rc = sqlite3_step(upsert);
        bool saved = rc == SQLITE_DONE;
        if (!saved) {
            Log::error(
                fmt::format("Could not save \"{}\" in the settings store {}: {}{}", key, file.string(),
                            sqlite3_errmsg(db),
                            isBusy(rc) ? " (another running copy of the game may be holding it)" : ""));
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return saved;
    }
};

SettingsStore::SettingsStore() : m_impl(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::storage() {
    static SettingsStore store;
    return store;
}

SettingsStore& SettingsStore::instance() {
    SettingsStore& store = storage();
    Impl& impl = *store.m_impl;
    if (!impl.folder.empty() && impl.folder != DataFolder::path()) {
        impl.reset();
    }
    return store;
}

void SettingsStore::close() {
    storage().m_impl->reset();
}

void SettingsStore::setBusyTimeout(std::chrono::milliseconds timeout) {
    g_busyTimeout = timeout;
    if (sqlite3* db = storage().m_impl->db) {
        sqlite3_busy_timeout(db, busyMilliseconds());
    }
}

int SettingsStore::getInt(std::string_view key, int defaultValue) {
    return m_impl->read(key, kIntType, defaultValue, [](sqlite3_stmt* statement) -> std::optional<int> {
        const sqlite3_int64 stored = sqlite3_column_int64(statement, 1);
        if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER || stored < std::numeric_limits<int>::min() ||
            stored > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(stored);
    });
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) {
    return m_impl->read(key, kFloatType, defaultValue, [](sqlite3_stmt* statement) -> std::optional<float> {
        const int storage = sqlite3_column_type(statement, 1);
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            return std::nullopt;
        }
        return static_cast<float>(sqlite3_column_double(statement, 1));
    });
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    return m_impl->read(key, kStringType, std::string(defaultValue),
                        [](sqlite3_stmt* statement) -> std::optional<std::string> {
                            if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) {
                                return std::nullopt;
                            }
                            return std::string(columnText(statement, 1));
                        });
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return m_impl->write(key, kIntType, [value](sqlite3_stmt* statement, int index) {
        sqlite3_bind_int(statement, index, value);
    });
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL; refusing it here gives a clear message instead of a constraint error.
    if (std::isnan(value)) {
        Log::error(
            fmt::format("Could not save \"{}\" in the settings store: the value is not a number", key));
        return false;
    }
    return m_impl->write(key, kFloatType, [value](sqlite3_stmt* statement, int index) {
        sqlite3_bind_double(statement, index, static_cast<double>(value));
    });
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return m_impl->write(key, kStringType,
                         [value](sqlite3_stmt* statement, int index) { bindText(statement, index, value); });
}

bool SettingsStore::hasKey(std::string_view key) {
    if (!m_impl->ensureOpen()) {
        return false;
    }
    bindText(m_impl->exists, 1, key);
    const int rc = sqlite3_step(m_impl->exists);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::error(fmt::format("Could not look up \"{}\" in the settings store {}: {}", key,
                               m_impl->file.string(), sqlite3_errmsg(m_impl->db)));
    }
    sqlite3_reset(m_impl->exists);
    sqlite3_clear_bindings(m_impl->exists);
    return rc == SQLITE_ROW;
}

} // namespace engine
