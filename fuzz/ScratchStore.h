#pragma once

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

// A settings store in a fresh temporary folder, opened by the game and, beside it, directly through
// SQLite with a prepared row insert, so a target can write rows the game would never write.
struct ScratchStore {
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "knockabout-fuzz-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::DataFolder::setPath(folder);
        engine::Log::setQuiet(true);
        // A first write makes the store create its file and table.
        engine::SettingsStore::instance().setInt("Level", 1);
        sqlite3_open((folder / "settings.db").c_str(), &raw);
        sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &insert, nullptr);
    }

    std::filesystem::path folder;
    sqlite3* raw = nullptr;
    // Binds key, type and value as ?1, ?2 and ?3.
    sqlite3_stmt* insert = nullptr;
};
