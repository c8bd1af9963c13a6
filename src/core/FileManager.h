#pragma once

#include <string>
#include <string_view>

namespace ka {

// One text file in the persistent-data folder, written or read whole. Failures are logged and
// answered with false; nothing is thrown.
class FileManager {
public:
    FileManager() = delete;

    // Replaces the file a_FileName inside the data folder with a_FileContents (the folder itself is
    // created if missing). On failure logs "Failed to write to {path} with exception {description}",
    // keeps any previous content and returns false.
    static bool WriteToFile(std::string_view a_FileName, std::string_view a_FileContents);
    // Reads the file a_FileName inside the data folder into result. On failure logs "Failed to read
    // from {path} with exception {description}", empties result and returns false.
    static bool LoadFromFile(std::string_view a_FileName, std::string& result);
};

} // namespace ka
