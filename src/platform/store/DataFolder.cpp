/*
 * Works out the data folder on each request: a path set earlier wins, otherwise the environment
 * and then the working folder decide, and one mutex guards the override.
 */
#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
std::filesystem::path g_override;

} // namespace

std::filesystem::path DataFolder::defaultPath() {
    // A variable set to nothing counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "knockabout";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "knockabout";
    }
    // The working folder may have been deleted under the program; then no folder can be named.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : here / "knockabout-data";
}

std::filesystem::path DataFolder::path() {
    std::lock_guard lock(g_mutex);
    // An empty override means none is set, so passing an empty path to setPath brings the default
    // back.
    return g_override.empty() ? defaultPath() : g_override;
}

void DataFolder::setPath(std::filesystem::path folder) {
    {
        std::lock_guard lock(g_mutex);
        g_override = std::move(folder);
    }
}

} // namespace engine
