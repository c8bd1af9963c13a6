#pragma once

#include "platform/store/FileResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

// Files in the persistent-data folder. Paths are relative to the folder (an absolute path stays as
// it is), except for Exists, which takes the path unchanged: pass FullPath(name) to ask about a file
// of the folder.
//
// Writes pass a failure on as their FileResult (after logging "Exception: " + its description as
// information); they throw nothing. Reads answer none for a missing file and log other failures.
class PersistentData {
public:
    PersistentData() = delete;

    // The data folder joined with `path`.
    static std::filesystem::path FullPath(const std::filesystem::path& path);
    // Whether a file (not a folder) exists at `path`, used unchanged: relative to the working folder.
    static bool Exists(const std::filesystem::path& path);
    // Creates the folder that would hold the file FullPath(path), with any missing parents.
    static engine::FileResult CreateDirectory(const std::filesystem::path& path);
    // Creates the containing folder, then replaces the file with `data`.
    static engine::FileResult WriteBinary(const std::filesystem::path& path,
                                          std::span<const std::uint8_t> data);
    // Creates the containing folder, then replaces the file with the text `data`.
    static engine::FileResult WriteString(const std::filesystem::path& path, std::string_view data);
    // The file's bytes; none when it does not exist or cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadBinary(const std::filesystem::path& path);
    // The file's text; none when it does not exist or cannot be read.
    static std::optional<std::string> ReadString(const std::filesystem::path& path);
    // The file's lines without their ends ("\n", "\r\n" or "\r"); a final line end adds no empty
    // line. None when the file does not exist or cannot be read.
    static std::optional<std::vector<std::string>> ReadAllStringLine(const std::filesystem::path& path);
    // Deletes the file if it exists; true when no file is left there (a folder is never deleted).
    static bool Delete(const std::filesystem::path& path);
    // The text before the last backslash of p_FilePath; empty when it has none, since such a path
    // names no folder.
    static std::string GetPathFromFile(std::string_view p_FilePath);
};

} // namespace ka
