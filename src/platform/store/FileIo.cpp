/*
 * Moves whole files between disk and memory through C streams, turning failures into a FileResult.
 * Both calls clear errno before opening, so an old value is not reported. A failed stream step
 * reads its code at once, before cleanup can change it.
 */
#include "platform/store/FileIo.h"

#include <cerrno>
#include <cstdio>

namespace engine {
namespace {

FileResult failed(const char* operation, const std::filesystem::path& path, std::error_code error) {
    // The exception is built only for its text and never thrown.
    return {error, std::filesystem::filesystem_error(operation, path, error).what()};
}

// errno after a failed stream call; a stream may fail without setting it.
std::error_code lastError() {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

} // namespace

FileResult FileIo::write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    errno = 0;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return failed("cannot open for writing", temporary, lastError());
    }
    std::error_code error;
    // fflush brings out errors of bytes still buffered, such as a full disk, before the rename
    // could put a short file in place.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
        error = lastError();
    }
    // Closes even after a failed write, whose error is kept over this one.
    if (std::fclose(file) != 0 && !error) {
        error = lastError();
    }
    if (!error) {
        std::filesystem::rename(temporary, path, error);
        if (error) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return failed("cannot replace", path, error);
        }
        return {};
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return failed("cannot write", temporary, error);
}

FileResult FileIo::read(const std::filesystem::path& path, std::string& contents) {
    contents.clear();
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return failed("cannot open for reading", path, lastError());
    }
    char buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.append(buffer, count);
    }
    std::error_code error;
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    if (std::ferror(file) != 0) {
        error = lastError();
    }
    std::fclose(file);
    if (error) {
        contents.clear();
        return failed("cannot read", path, error);
    }
    return {};
}

} // namespace engine
