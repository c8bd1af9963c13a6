#include "core/FileManager.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/FileIo.h"

#include <filesystem>
#include <fmt/format.h>

namespace ka {

bool FileManager::WriteToFile(std::string_view a_FileName, std::string_view a_FileContents) {
    const std::filesystem::path folder = engine::DataFolder::path();
    const std::filesystem::path fullPath = folder / a_FileName;
    // The data folder is the platform's to provide, as a phone's app folder always exists; a missing
    // one is made here, and any failure shows up in the write below.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (engine::FileResult written = engine::FileIo::write(fullPath, a_FileContents); !written) {
        engine::Log::error(
            fmt::format("Failed to write to {} with exception {}", fullPath.string(), written.description));
        return false;
    }
    return true;
}

bool FileManager::LoadFromFile(std::string_view a_FileName, std::string& result) {
    const std::filesystem::path fullPath = engine::DataFolder::path() / a_FileName;
    if (engine::FileResult read = engine::FileIo::read(fullPath, result); !read) {
        engine::Log::error(
            fmt::format("Failed to read from {} with exception {}", fullPath.string(), read.description));
        result.clear();
        return false;
    }
    return true;
}

} // namespace ka
