#pragma once

#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The fighters read the player's stored levels: a benchmark gets a settings store of its own, in a
// fresh folder that is removed afterwards, and never touches the player's.
class ScratchDataFolder {
public:
    ScratchDataFolder() : m_previous(engine::DataFolder::path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "knockabout-bench-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        engine::SettingsStore::close();
        engine::DataFolder::setPath(m_folder);
    }
    ~ScratchDataFolder() {
        engine::SettingsStore::close();
        engine::DataFolder::setPath(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};
