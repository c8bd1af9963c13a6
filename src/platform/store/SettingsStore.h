#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The key/value settings store: named integer, float and text values that persist across runs, in
// the SQLite file settings.db in the data folder. Each write is committed before the call returns.
// Reading a key as another type than it was written gives the default.
class SettingsStore {
public:
    // The store of the current data folder, opened on first use.
    static SettingsStore& instance();
    // Closes the open store (the next instance() opens the current data folder again).
    static void close();

    int getInt(std::string_view key, int defaultValue = 0);
    float getFloat(std::string_view key, float defaultValue = 0.0f);
    std::string getString(std::string_view key, std::string_view defaultValue = {});
    // False when the write could not be committed (the error is logged).
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key);

    ~SettingsStore();

private:
    SettingsStore() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
