#pragma once

#include "platform/store/FileResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes for the game's saved files.
class FileIo {
public:
    // Replaces the file at `path` with `bytes`. The bytes go to a temporary file next to it that is
    // then renamed over it, so a failed or interrupted write leaves the previous content whole.
    static FileResult write(const std::filesystem::path& path, std::string_view bytes);
    // Reads the whole file into `contents` (emptied first); the error is no_such_file_or_directory
    // when the file does not exist.
    static FileResult read(const std::filesystem::path& path, std::string& contents);
};

} // namespace engine
