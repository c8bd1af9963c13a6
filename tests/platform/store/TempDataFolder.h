#pragma once

#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh, empty data folder for one test; the settings store is closed on entry and exit so each
// test opens its own file. The folder and everything in it is removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() : m_previous(engine::DataFolder::path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "knockabout-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
        engine::SettingsStore::close();
        engine::DataFolder::setPath(m_path);
    }
    ~TempDataFolder() {
        engine::SettingsStore::close();
        engine::DataFolder::setPath(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path storeFile() const { return m_path / engine::SettingsStore::kFileName; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace testing_support
