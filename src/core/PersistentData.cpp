/*
 * Reads, writes and deletes whole files under the data folder, reporting failures through results
 * and error codes. Both write methods go through writeFile, which makes the containing folder
 * before it writes, and the three read methods go through readFile, which decides what is logged.
 * FullPath is the one place where a relative path meets the data folder, and Exists alone does not
 * use it.
 */
#include "core/PersistentData.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/FileIo.h"

#include <fmt/format.h>

namespace ka {
namespace {

engine::FileResult writeFile(const std::filesystem::path& path, std::string_view bytes) {
    // A failed folder step skips the write and reaches the same log line, so the caller gets the
    // folder's error.
    engine::FileResult result = PersistentData::CreateDirectory(path);
    if (result) {
        result = engine::FileIo::write(PersistentData::FullPath(path), bytes);
    }
    if (!result) {
        engine::Log::info(fmt::format("Exception: {}", result.description));
    }
    return result;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::string contents;
    engine::FileResult read = engine::FileIo::read(PersistentData::FullPath(path), contents);
    if (!read) {
        // A missing file is an ordinary answer, such as before the first save, so it stays out of
        // the log.
        if (read.error != std::errc::no_such_file_or_directory) {
            engine::Log::error(fmt::format("Could not read a persistent-data file: {}", read.description));
        }
        return std::nullopt;
    }
    return contents;
}

} // namespace

std::filesystem::path PersistentData::FullPath(const std::filesystem::path& path) {
    return engine::DataFolder::path() / path;
}

bool PersistentData::Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

engine::FileResult PersistentData::CreateDirectory(const std::filesystem::path& path) {
    const std::filesystem::path folder = FullPath(path).parent_path();
    std::error_code error;
    // Leaves `error` clear when the folder is already there, so repeated writes pass. For
    // "a/b.txt" it makes "a", never a folder named "b.txt".
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {error, std::filesystem::filesystem_error("cannot create folder", folder, error).what()};
    }
    return {};
}

engine::FileResult PersistentData::WriteBinary(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> data) {
    return writeFile(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

engine::FileResult PersistentData::WriteString(const std::filesystem::path& path, std::string_view data) {
    return writeFile(path, data);
}

std::optional<std::vector<std::uint8_t>> PersistentData::ReadBinary(const std::filesystem::path& path) {
    std::optional<std::string> contents = readFile(path);
    if (!contents) {
        return std::nullopt;
    }
    // Each char converts modulo 256, so a char of -1 comes back as the byte 255.
    return std::vector<std::uint8_t>(contents->begin(), contents->end());
}

std::optional<std::string> PersistentData::ReadString(const std::filesystem::path& path) {
    return readFile(path);
}

std::optional<std::vector<std::string>> PersistentData::ReadAllStringLine(const std::filesystem::path& path) {
    std::optional<std::string> contents = readFile(path);
    if (!contents) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // An empty file skips the loop and gives an empty list, not none. "a\n\nb" gives "a", "" and
    // "b".
    while (start < contents->size()) {
        const std::size_t end = contents->find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(contents->substr(start));
            break;
        }
        lines.push_back(contents->substr(start, end - start));
        start = end + 1;
        // Takes "\r\n" as one line end: in "a\r\nb" the end is at 1, start becomes 2, then 3. The
        // size check covers a '\r' that is the last character.
        if ((*contents)[end] == '\r' && start < contents->size() && (*contents)[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

bool PersistentData::Delete(const std::filesystem::path& path) {
    const std::filesystem::path file = FullPath(path);
    std::error_code error;
    // Checked first because remove would delete an empty folder.
    if (std::filesystem::is_directory(file, error)) {
        engine::Log::error(fmt::format("Could not delete {}: it is a folder", file.string()));
        return false;
    }
    // Removing a file that does not exist sets no error, so that case answers true.
    std::filesystem::remove(file, error);
    if (error) {
        engine::Log::error(fmt::format("Could not delete {}: {}", file.string(), error.message()));
        return false;
    }
    return true;
}

std::string PersistentData::GetPathFromFile(std::string_view p_FilePath) {
    const std::size_t last = p_FilePath.rfind('\\');
    return last == std::string_view::npos ? std::string() : std::string(p_FilePath.substr(0, last));
}

} // namespace ka
