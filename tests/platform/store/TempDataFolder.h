#pragma once

#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

// A fresh, empty data folder for one test; the settings store is closed on entry and exit so each
// test opens its own file. The folder and everything in it is removed afterwards, even when the
// test took away its write permission.
class TempDataFolder {
public:
    TempDataFolder() : m_previous(engine::DataFolder::path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "knockabout-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_path = pattern;
        engine::SettingsStore::close();
        engine::DataFolder::setPath(m_path);
    }
    ~TempDataFolder() {
        engine::SettingsStore::close();
        engine::DataFolder::setPath(m_previous);
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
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
