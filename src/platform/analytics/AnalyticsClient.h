#pragma once

#include "platform/analytics/AnalyticsParameter.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Outcome of the client's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableOther,
};

// Name of a status as logged ("Available", "UnavailablePermission", ...).
std::string_view dependencyStatusName(DependencyStatus status);

// The application handle the client hands out once its dependencies are available.
struct AnalyticsApp {
    std::filesystem::path logFile;
};

// The game's own analytics client: every event is appended to analytics.jsonl in the data folder,
// one JSON object a line: {"t": <real seconds since start>, "event": "<name>", "params": [[name, value],
// ...]}, parameters in the order passed. The file is opened for every event, so a change of data folder
// takes effect with the next event. Appends are serialised, so any thread may report.
class AnalyticsClient {
public:
    // The process-wide client, writing into DataFolder::path().
    static AnalyticsClient& instance();

    // Checks on a background thread that the log file can be written.
    std::future<DependencyStatus> checkAndFixDependenciesAsync();
    // The default application handle once a check reported Available; null before.
    AnalyticsApp* defaultApp();
    // Appends one event line; failures to write are logged once and otherwise ignored.
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    // Path of the log file in the current data folder.
    std::filesystem::path logFile() const;

private:
    AnalyticsClient() = default;
    std::mutex m_mutex;
    AnalyticsApp m_app;
    bool m_appReady = false;
    // Set after a failed append was logged, cleared by the next successful one: a folder that cannot be
    // written logs once, not once per event.
    bool m_reportedWriteFailure = false;
};

} // namespace engine
