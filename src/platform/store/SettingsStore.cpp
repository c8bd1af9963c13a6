#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PersistentFiles.h"
#include "platform/store/StoredValue.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <strings.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::chrono::milliseconds g_busyTimeout{2000};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";
constexpr const char* kCreateRejected = "CREATE TABLE IF NOT EXISTS prefs_rejected (key TEXT NOT NULL, type "
                                        "TEXT, value, reason TEXT NOT NULL, rejected_at TEXT NOT NULL)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kExists = "SELECT 1 FROM prefs WHERE key = ?1";
// A row already kept with the same type and value is not kept twice, so a value rejected in every
// run until it is replaced leaves one copy.
constexpr const char* kKeepAside =
    "INSERT INTO prefs_rejected (key, type, value, reason, rejected_at) SELECT key, type, value, ?2, "
    "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') FROM prefs WHERE key = ?1 AND NOT EXISTS (SELECT 1 "
    "FROM prefs_rejected AS kept WHERE kept.key = prefs.key AND kept.type IS prefs.type AND kept.value IS "
    "prefs.value)";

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

// Failures of a read-only open that a read of the file alone would not have: the write-ahead log's
// shared-memory file cannot be made beside a file in a folder that cannot be written.
bool needsSharedMemory(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
}

int busyMilliseconds() {
    return static_cast<int>(g_busyTimeout.count());
}

// Binds a view as text; an empty view may have no data pointer, which SQLite would bind as NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr
               ? std::string_view{}
               : std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The value of a column as the file holds it. The storage class is read first: SQLite leaves it
// undefined once a value has been converted.
StoredValue columnValue(sqlite3_stmt* statement, int column) {
    StoredValue value;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        value.kind = StoredValue::Kind::Integer;
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.kind = StoredValue::Kind::Real;
        value.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
        value.kind = StoredValue::Kind::Text;
        value.bytes = columnText(statement, column);
        break;
    default: {
        value.kind = StoredValue::Kind::Blob;
        const void* bytes = sqlite3_column_blob(statement, column);
        value.bytes =
            bytes == nullptr
                ? std::string_view{}
                : std::string_view(static_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        break;
    }
    }
    return value;
}

StoredValue memoryValue(const std::variant<int, float, std::string>& kept) {
    StoredValue value;
    if (const int* integer = std::get_if<int>(&kept)) {
        value.kind = StoredValue::Kind::Integer;
        value.integer = *integer;
    } else if (const float* real = std::get_if<float>(&kept)) {
        value.kind = StoredValue::Kind::Real;
        value.real = static_cast<double>(*real);
    } else {
        value.kind = StoredValue::Kind::Text;
        value.bytes = std::get<std::string>(kept);
    }
    return value;
}

std::string_view typeName(const std::variant<int, float, std::string>& value) {
    return std::holds_alternative<int>(value)     ? kIntType
           : std::holds_alternative<float>(value) ? kFloatType
                                                  : kStringType;
}

std::string keyList(std::span<const SettingsValue> values) {
    std::string keys;
    for (const SettingsValue& value : values) {
        keys += (keys.empty() ? "\"" : ", \"") + value.key + "\"";
    }
    return keys;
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

// Why this process cannot write `path`, or empty when it can. The effective identity is asked (as the
// open calls will be), so a read-only mount stops even an administrator.
std::string cannotWrite(const std::filesystem::path& path) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return {};
    }
    return std::strerror(errno);
}

// Why the store cannot be written in `folder`, or empty when it can: a store that would refuse its
// first write is opened for reading from the start rather than found out at the end of a match.
std::string whyReadOnly(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (std::string cause = cannotWrite(folder); !cause.empty()) {
        return "its folder cannot be written: " + cause;
    }
    for (const std::filesystem::path& part : {file, withSuffix(file, "-wal"), withSuffix(file, "-shm")}) {
        std::error_code error;
        if (std::filesystem::exists(part, error)) {
            if (std::string cause = cannotWrite(part); !cause.empty()) {
                return part.filename().string() + " cannot be written: " + cause;
            }
        }
    }
    return {};
}

// A file: URI for `file`, every byte that could be read as URI syntax escaped.
std::string fileUri(const std::filesystem::path& file, std::string_view parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?" + std::string(parameters);
}

} // namespace

struct SettingsStore::Impl {
    std::filesystem::path folder;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* exists = nullptr;
    // Whether the current folder's store was opened (or tried): the outcome holds until close() or
    // a change of folder. A store that could not be opened is not retried: once the game has read
    // defaults in its place, writing values derived from them into the real store later would
    // overwrite the player's progress.
    bool tried = false;
    SettingsStoreMode mode = SettingsStoreMode::Unavailable;
    std::string problem;
    // Where an unusable file found at the opening was moved, for the player to hear of it.
    std::filesystem::path setAside;
    // What a read-only store was asked to write in this run.
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> memory;
    // Keys whose unusable value has been reported in this run.
    std::set<std::string, std::less<>> reported;
    bool refusalLogged = false;
    bool rejectedTableReady = false;
    std::uint64_t unsaved = 0;

    ~Impl() { disconnect(); }

    void disconnect() {
        for (sqlite3_stmt** statement : {&select, &upsert, &exists}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db != nullptr) {
            if (const int rc = sqlite3_close(db); rc != SQLITE_OK) {
                // A statement still open keeps the connection; it closes when that one is done.
                Log::error(fmt::format("Could not close the settings store {}: {}", file.string(),
                                       sqlite3_errstr(rc)));
                sqlite3_close_v2(db);
            }
        }
        db = nullptr;
        rejectedTableReady = false;
    }

    void reset() {
        disconnect();
        folder.clear();
        file.clear();
        tried = false;
        mode = SettingsStoreMode::Unavailable;
        problem.clear();
        setAside.clear();
        memory.clear();
        reported.clear();
        refusalLogged = false;
        unsaved = 0;
    }

    OpenResult failure(int rc) const {
        return {isCorruption(rc) ? OpenStatus::NotASettingsDatabase : OpenStatus::Failed,
                db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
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

    OpenResult prepareStatements(bool readOnly) {
        const std::pair<const char*, sqlite3_stmt**> cached[] = {
            {kSelect, &select}, {kUpsert, &upsert}, {kExists, &exists}};
        for (auto [sql, statement] : cached) {
            if (readOnly && statement == &upsert) {
                continue;
            }
            if (const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
                rc != SQLITE_OK) {
                return failure(rc);
            }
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
        return prepareStatements(false);
    }

    // Opens the file for reading only. In a folder that cannot be written the write-ahead log's
    // shared memory cannot be made, so a second try opens it as immutable: nobody can change it there.
    // `hasTable` tells whether there is anything to read.
    OpenResult connectReadOnly(bool& hasTable) {
        OpenResult result{OpenStatus::Failed, {}};
        for (const char* parameters : {"mode=ro", "mode=ro&immutable=1"}) {
            disconnect();
            const std::string uri = fileUri(file, parameters);
            int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_extended_result_codes(db, 1);
                sqlite3_busy_timeout(db, busyMilliseconds());
                std::string check;
                rc = run("PRAGMA quick_check(1)", &check);
                if (rc == SQLITE_OK) {
                    if (check != "ok") {
                        return {OpenStatus::NotASettingsDatabase, "damaged: " + firstFinding(check)};
                    }
                    bool needsTable = false;
                    if (OpenResult schema = checkSchema(needsTable); schema.status != OpenStatus::Ready) {
                        return schema;
                    }
                    hasTable = !needsTable;
                    return hasTable ? prepareStatements(true) : OpenResult{OpenStatus::Ready, {}};
                }
            }
            result = failure(rc);
            if (!needsSharedMemory(rc)) {
                break;
            }
        }
        return result;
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
        setAside = backup;
        Log::error(
            fmt::format("The settings store {} is not a usable settings database ({}); moved it to {} and "
                        "started a fresh store",
                        file.string(), reason, backup.string()));
        return true;
    }

    void unavailable(std::string reason) {
        disconnect();
        mode = SettingsStoreMode::Unavailable;
        problem = "the settings store " + file.string() + " could not be opened: " + reason;
    }

    // The store stays readable (when there is a file to read) and keeps this run's writes in memory.
    void readOnly(const std::string& cause) {
        bool hasTable = false;
        std::error_code error;
        const bool hasFile = std::filesystem::exists(file, error);
        OpenResult result = hasFile ? connectReadOnly(hasTable) : OpenResult{OpenStatus::Ready, {}};
        if (!hasTable) {
            disconnect();
        }
        if (result.status != OpenStatus::Ready) {
            // Nothing can be moved aside or replaced here; the file stays as it is for a later run.
            Log::error(fmt::format("Could not read the settings store {}: {}", file.string(), result.reason));
            disconnect();
        }
        mode = SettingsStoreMode::ReadOnly;
        problem = "the settings store " + file.string() + " cannot be written (" + cause +
                  "); progress made now is kept until the game closes but not saved";
        Log::error(fmt::format("Progress cannot be saved: {}", problem));
    }

    void ensureOpen() {
        if (tried) {
            return;
        }
        tried = true;
        folder = DataFolder::path();
        file = folder / kFileName;
        if (folder.empty()) {
            mode = SettingsStoreMode::Unavailable;
            problem = "the settings store has no data folder";
            Log::error("Could not open the settings store: there is no data folder");
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            Log::error(fmt::format("Could not create the data folder {} for the settings store: {}",
                                   folder.string(), error.message()));
            unavailable(error.message());
            return;
        }
        if (const std::string cause = whyReadOnly(folder, file); !cause.empty()) {
            readOnly(cause);
            return;
        }
        OpenResult result = connect();
        if (result.status == OpenStatus::NotASettingsDatabase) {
            disconnect();
            if (!moveAside(result.reason)) {
                unavailable(result.reason);
                return;
            }
            result = connect();
        }
        if (result.status == OpenStatus::Ready && sqlite3_db_readonly(db, "main") == 1) {
            readOnly("the file system refuses writes");
            return;
        }
        if (result.status != OpenStatus::Ready) {
            Log::error(fmt::format("Could not open the settings store {}: {}", file.string(), result.reason));
            unavailable(result.reason);
            return;
        }
        mode = SettingsStoreMode::ReadWrite;
    }

    // Keeps the row under `key` in the rejected table; outside a transaction it commits by itself.
    bool keepAside(std::string_view key, std::string_view reason) {
        if (!rejectedTableReady) {
            if (const int rc = run(kCreateRejected); rc != SQLITE_OK) {
                return false;
            }
            rejectedTableReady = true;
        }
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, kKeepAside, -1, &statement, nullptr);
        if (rc == SQLITE_OK && (rc = bindText(statement, 1, key)) == SQLITE_OK &&
            (rc = bindText(statement, 2, reason)) == SQLITE_OK) {
            rc = sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

    // Logs an unusable value once per key and run, keeping its row first when the store can write.
    void reject(std::string_view key, const std::string& description, std::string_view wanted) {
        if (!reported.emplace(key).second) {
            return;
        }
        const std::string reason = description + " is not " + std::string(wanted);
        const bool kept = mode == SettingsStoreMode::ReadWrite && keepAside(key, reason);
        Log::error(
            fmt::format("The settings store {} holds {} under \"{}\", which is not {}; {}using the default",
                        file.string(), description, key, wanted,
                        kept ? std::string("kept the row in ") + std::string(kRejectedTable) + " and " : ""));
    }

    template <typename T, typename Convert>
    T read(std::string_view key, T defaultValue, std::string_view wanted, Convert convert) {
        ensureOpen();
        if (const auto kept = memory.find(key); kept != memory.end()) {
            return convert(memoryValue(kept->second)).value_or(std::move(defaultValue));
        }
        if (db == nullptr) {
            return defaultValue;
        }
        T value = defaultValue;
        std::optional<std::string> unusable;
        int rc = bindText(select, 1, key);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(select);
        }
        if (rc == SQLITE_ROW) {
            const StoredValue stored = columnValue(select, 1);
            if (std::optional<T> converted = convert(stored)) {
                value = std::move(*converted);
            } else {
                unusable = stored.describe();
            }
        } else if (rc != SQLITE_DONE) {
            Log::error(fmt::format("Could not read \"{}\" from the settings store {}: {}", key, file.string(),
                                   sqlite3_errmsg(db)));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        if (unusable) {
            reject(key, *unusable, wanted);
        }
        return value;
    }

    int bindValue(const std::variant<int, float, std::string>& value) {
        if (const int* integer = std::get_if<int>(&value)) {
            return sqlite3_bind_int(upsert, 3, *integer);
        }
        if (const float* real = std::get_if<float>(&value)) {
            return sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
        }
        return bindText(upsert, 3, std::get<std::string>(value));
    }

    // One upsert of the open transaction.
    int upsertOne(const SettingsValue& value) {
        int rc = bindText(upsert, 1, value.key);
        if (rc == SQLITE_OK) {
            rc = bindText(upsert, 2, typeName(value.value));
        }
        if (rc == SQLITE_OK) {
            rc = bindValue(value.value);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(upsert);
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc;
    }

    bool write(std::span<const SettingsValue> values, std::optional<std::string_view> keepReason) {
        if (values.empty()) {
            return true;
        }
        for (const SettingsValue& value : values) {
            // SQLite turns NaN into NULL; refusing it here gives a clear message instead of a constraint
            // error.
            if (const float* real = std::get_if<float>(&value.value); real != nullptr && std::isnan(*real)) {
                Log::error(fmt::format(
                    "Could not save \"{}\" in the settings store: the value is not a number", value.key));
                ++unsaved;
                return false;
            }
        }
        ensureOpen();
        if (mode == SettingsStoreMode::ReadOnly) {
            for (const SettingsValue& value : values) {
                memory.insert_or_assign(value.key, value.value);
            }
            ++unsaved;
            return true;
        }
        if (mode == SettingsStoreMode::Unavailable) {
            ++unsaved;
            if (!refusalLogged) {
                refusalLogged = true;
                Log::error(fmt::format("Could not save {}: the settings store {} is not available",
                                       keyList(values), file.string()));
            }
            return false;
        }

        int rc = run("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && keepReason && !keepAside(values.front().key, *keepReason)) {
            rc = sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : SQLITE_ERROR;
        }
        for (std::size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
            rc = upsertOne(values[i]);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        if (rc == SQLITE_OK) {
            rc = run("COMMIT");
        }
        if (rc == SQLITE_OK) {
            PersistentFiles::flush();
            return true;
        }
        const std::string message =
            sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (sqlite3_get_autocommit(db) == 0) {
            run("ROLLBACK");
        }
        ++unsaved;
        Log::error(fmt::format("Could not save {} in the settings store {}: {}{}", keyList(values),
                               file.string(), message,
                               isBusy(rc) ? " (another running copy of the game may be holding it)" : ""));
        return false;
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
    if (impl.tried && impl.folder != DataFolder::path()) {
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
    return m_impl->read(key, defaultValue, "a whole number in the integer range",
                        [](const StoredValue& value) { return value.asInt(); });
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) {
    return m_impl->read(key, defaultValue, "a number in the float range",
                        [](const StoredValue& value) { return value.asFloat(); });
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    return m_impl->read(key, std::string(defaultValue), "a text",
                        [](const StoredValue& value) { return value.asText(); });
}

std::optional<int> SettingsStore::findInt(std::string_view key) {
    return m_impl->read(key, std::optional<int>(), "a whole number in the integer range",
                        [](const StoredValue& value) -> std::optional<std::optional<int>> {
                            if (const std::optional<int> number = value.asInt()) {
                                return number;
                            }
                            return std::nullopt;
                        });
}

std::optional<std::string> SettingsStore::findString(std::string_view key) {
    return m_impl->read(key, std::optional<std::string>(), "a text",
                        [](const StoredValue& value) -> std::optional<std::optional<std::string>> {
                            if (std::optional<std::string> text = value.asText()) {
                                return text;
                            }
                            return std::nullopt;
                        });
}

bool SettingsStore::hasKey(std::string_view key) {
    m_impl->ensureOpen();
    if (m_impl->memory.contains(key)) {
        return true;
    }
    if (m_impl->db == nullptr) {
        return false;
    }
    int rc = bindText(m_impl->exists, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(m_impl->exists);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::error(fmt::format("Could not look up \"{}\" in the settings store {}: {}", key,
                               m_impl->file.string(), sqlite3_errmsg(m_impl->db)));
    }
    sqlite3_reset(m_impl->exists);
    sqlite3_clear_bindings(m_impl->exists);
    return rc == SQLITE_ROW;
}

bool SettingsStore::setInt(std::string_view key, int value) {
    const SettingsValue one{std::string(key), value};
    return setValues({&one, 1});
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    const SettingsValue one{std::string(key), value};
    return setValues({&one, 1});
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    const SettingsValue one{std::string(key), std::string(value)};
    return setValues({&one, 1});
}

bool SettingsStore::setValues(std::span<const SettingsValue> values) {
    return m_impl->write(values, std::nullopt);
}

bool SettingsStore::replaceKeepingOld(const SettingsValue& value, std::string_view reason) {
    return m_impl->write({&value, 1}, reason);
}

SettingsStoreMode SettingsStore::mode() {
    m_impl->ensureOpen();
    return m_impl->mode;
}

std::string SettingsStore::problem() {
    m_impl->ensureOpen();
    return m_impl->problem;
}

std::filesystem::path SettingsStore::setAside() {
    m_impl->ensureOpen();
    return m_impl->setAside;
}

std::uint64_t SettingsStore::unsavedWrites() const {
    return m_impl->unsaved;
}

} // namespace engine
