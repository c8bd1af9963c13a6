#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The key/value settings store: named integer, float and text values that persist across runs, in
// the SQLite file settings.db in the data folder. Each write is committed before the call returns.
// Reading a key as another type than it was written gives the default.
//
// A file that is not a settings database is never overwritten: it is renamed aside
// (settings.db.corrupt-<date>-<time>), the error names both files and a fresh store takes its place.
// A store another process holds locked is waited for briefly; a write that still cannot get through
// is logged and answered with false. A store that cannot be opened at all (its folder cannot be
// made, or it stays locked) is logged once and stays closed until close(): reads give the defaults
// and writes fail, so values derived from those defaults never overwrite the saved ones.
// Main thread only.
class SettingsStore {
public:
    // Name of the store's file inside the data folder.
    static constexpr std::string_view kFileName = "settings.db";

    // The store of the current data folder, opened on first use; reopens when the folder changed.
    static SettingsStore& instance();
    // Closes the open store (the next instance() opens the current data folder again).
    static void close();
    // How long an operation waits for a store locked by another connection (2 s unless changed).
    static void setBusyTimeout(std::chrono::milliseconds timeout);

    // The integer under `key`, or `defaultValue` when absent or not written as an integer.
    int getInt(std::string_view key, int defaultValue = 0);
    // The float under `key`, or `defaultValue` when absent or not written as a float.
    float getFloat(std::string_view key, float defaultValue = 0.0f);
    // The text under `key`, or `defaultValue` when absent or not written as a text.
    std::string getString(std::string_view key, std::string_view defaultValue = {});
    // Stores the integer; false when the write could not be committed (the error is logged).
    bool setInt(std::string_view key, int value);
    // Stores the float; false when it could not be committed or is not a number (logged).
    bool setFloat(std::string_view key, float value);
    // Stores the text; false when the write could not be committed (the error is logged).
    bool setString(std::string_view key, std::string_view value);
    // Whether a value of any type is stored under `key`.
    bool hasKey(std::string_view key);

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
