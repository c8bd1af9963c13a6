#pragma once

#include <string>
#include <system_error>

namespace engine {

// The outcome of a file operation: success, or the error with a description that names the file.
struct [[nodiscard]] FileResult {
    std::error_code error;
    // Empty on success; otherwise the full description, e.g. "filesystem error: cannot open for
    // writing: Permission denied [/path/file.txt]".
    std::string description;

    // True when the operation succeeded.
    explicit operator bool() const { return !error; }
};

} // namespace engine
