#pragma once

#include <filesystem>

namespace engine {

// The persistent-data folder: the settings store and the game's saved files live here. By default
// $XDG_DATA_HOME/knockabout (or ~/.local/share/knockabout); the app sets another with --data-dir.
class DataFolder {
public:
    // The folder in use (not created by this call); empty when none can be named (see defaultPath).
    static std::filesystem::path path();
    // Makes `folder` the data folder from now on; the settings store reopens there on next use.
    static void setPath(std::filesystem::path folder);
    // The default folder as described above; with neither variable set, knockabout-data in the
    // working folder, and empty when that folder is gone too.
    static std::filesystem::path defaultPath();
};

} // namespace engine
