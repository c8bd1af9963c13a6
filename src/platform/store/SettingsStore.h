#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One value to store under a key: an integer, a float or a text.
struct SettingsValue {
    std::string key;
    std::variant<int, float, std::string> value;
};

// What the store does with writes.
enum class SettingsStoreMode {
    // Every write is committed to the file before the call returns.
    ReadWrite,
    // The file (or its folder, or the mount) cannot be written: the stored values are read, and the
    // values written in this run are kept in memory until the program ends, never saved.
    ReadOnly,
    // The store could not be opened at all (its folder cannot be made, another copy holds it
    // locked): reads give the defaults and writes fail, so values derived from those defaults never
    // overwrite the saved ones.
    Unavailable,
};

// The key/value settings store: named integer, float and text values that persist across runs, in
// the SQLite file settings.db in the data folder.
//
// Reading converts what the file holds to the type asked for when it is exactly that value: the
// text "500" reads as the integer 500, the float 2.0 as the integer 2, the integer 5 as the text
// "5". A value that is not (the text "lots", 2.5 read as an integer, a number beyond the type's
// range) gives the default; the first such read of a key in a run logs it and copies its row into
// the table prefs_rejected with the time, so that nothing is lost when the default is later written
// over it.
//
// A file that is not a settings database is never overwritten: it is renamed aside
// (settings.db.corrupt-<date>-<time>), the error names both files and a fresh store takes its place.
// A store another process holds locked is waited for briefly; a write that still cannot get through
// is logged and answered with false. A store that cannot be written, or opened at all, is logged
// once (see SettingsStoreMode). Main thread only.
class SettingsStore {
public:
    // Name of the store's file inside the data folder.
    static constexpr std::string_view kFileName = "settings.db";
    // The table that keeps rows the game could not use, before anything replaces them.
    static constexpr std::string_view kRejectedTable = "prefs_rejected";

    // The store of the current data folder, opened on first use; reopens when the folder changed.
    static SettingsStore& instance();
    // Closes the open store (the next instance() opens the current data folder again); values kept
    // in memory by a read-only store are dropped.
    static void close();
    // How long an operation waits for a store locked by another connection (2 s unless changed).
    static void setBusyTimeout(std::chrono::milliseconds timeout);

    // The integer under `key` (converted as described above), or `defaultValue`.
    int getInt(std::string_view key, int defaultValue = 0);
    // The float under `key` (converted as described above), or `defaultValue`.
    float getFloat(std::string_view key, float defaultValue = 0.0f);
    // The text under `key` (converted as described above), or `defaultValue`.
    std::string getString(std::string_view key, std::string_view defaultValue = {});
    // Whether a value of any type is stored under `key`.
    bool hasKey(std::string_view key);
    // The integer under `key` (converted as described above); none when the key is absent or its
    // value cannot be read as one (rejected as getInt rejects it), for callers that must tell a
    // damaged value from a missing one together with hasKey.
    std::optional<int> findInt(std::string_view key);
    // The text under `key` (converted as described above); none when absent or unreadable.
    std::optional<std::string> findString(std::string_view key);

    // Stores the integer; see setValues for the result.
    bool setInt(std::string_view key, int value);
    // Stores the float; false, and logged, for NaN; see setValues for the result.
    bool setFloat(std::string_view key, float value);
    // Stores the text; see setValues for the result.
    bool setString(std::string_view key, std::string_view value);
    // Stores every value in one transaction: all of them or none. True when they are stored:
    // committed to the file, or with a read-only store kept in memory for this run. False when
    // they could not be (logged; an unavailable store logs only its first refused write).
    bool setValues(std::span<const SettingsValue> values);
    // Copies the row now under value.key into prefs_rejected with `reason` and the time, then
    // stores `value`, in one transaction; for a stored value the game has to repair.
    bool replaceKeepingOld(const SettingsValue& value, std::string_view reason);

    // What the store does with writes; opens it when it is not open yet.
    SettingsStoreMode mode();
    // Why the store cannot save (empty while it can), for the player: names the file and the cause.
    std::string problem();
    // Where the file found unusable when this store was opened was moved to (its progress is kept
    // there, the store started fresh); empty when there was no such file.
    std::filesystem::path setAside();
    // Writes since the store was opened whose values are not in the file: refused ones and those a
    // read-only store kept in memory.
    std::uint64_t unsavedWrites() const;

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    SettingsStore();
    // The one store object; instance() and close() keep it and only open or close its connection.
    static SettingsStore& storage();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
