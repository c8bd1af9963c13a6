/*
 * Turns each event into one JSON line and appends it to a log in the data folder, opening and
 * closing the file per call. The dependency check uses the same open helper as the logging, so it
 * reports Available when an append stream could be opened at that moment and otherwise maps the
 * error number to a status. One mutex covers the app handle, its ready flag, the failure flag and
 * the event writes. Logging does not need a check to have run first.
 */
#include "platform/analytics/AnalyticsClient.h"

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/time/BackgroundTask.h"
#include "platform/time/Time.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kLogFileName = "analytics.jsonl";

// Groups error numbers by what is wrong with the path: no access, nothing there, or a path of the
// wrong shape, such as a file standing where a folder is needed (ENOTDIR). Anything else, a full
// disk for example, becomes UnavailableOther.
DependencyStatus statusForError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return DependencyStatus::UnavailablePermission;
    case ENOENT:
        return DependencyStatus::UnavailableMissing;
    case ENOTDIR:
    case EISDIR:
    case EEXIST:
    case ENAMETOOLONG:
    case ELOOP:
        return DependencyStatus::UnavailableInvalid;
    default:
        return DependencyStatus::UnavailableOther;
    }
}

// Opens `file` for appending, creating its folder first. Null with `error` set when that fails.
std::FILE* openForAppend(const std::filesystem::path& file, int& error) {
    std::error_code folderError;
    std::filesystem::create_directories(file.parent_path(), folderError);
    if (folderError) {
        // On POSIX the filesystem error code is an errno value, so callers can treat it like one
        // from fopen.
        error = folderError.value();
        return nullptr;
    }
    errno = 0;
    // "a" creates a missing file and puts each write at its end; "e" keeps child processes from
    // inheriting the descriptor. A check alone can therefore leave an empty log behind.
    std::FILE* stream = std::fopen(file.c_str(), "ae");
    error = stream == nullptr ? errno : 0;
    return stream;
}

// Real seconds since start, rounded to milliseconds so the log reads 12.345 rather than a float's
// binary expansion.
double timestamp() {
    return std::round(static_cast<double>(Time::realtimeSinceStartup()) * 1000.0) / 1000.0;
}

std::string eventLine(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // Parameters are pairs in an array rather than keys of an object, so repeated names all
    // survive.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& parameter : parameters) {
        nlohmann::ordered_json value;
        if (const auto* integer = std::get_if<std::int64_t>(&parameter.value)) {
            value = *integer;
        } else {
            value = std::get<std::string>(parameter.value);
        }
        params.push_back(nlohmann::ordered_json::array({parameter.name, value}));
    }
    nlohmann::ordered_json line;
    line["t"] = timestamp();
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    // Texts come from game data; a stray invalid byte must not make the event disappear.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // The switch covers every enumerator, so only a value cast from outside the enum gets here.
    return "UnavailableOther";
}

AnalyticsClient& AnalyticsClient::instance() {
    static AnalyticsClient client;
    return client;
}

std::filesystem::path AnalyticsClient::logFile() const {
    return DataFolder::path() / kLogFileName;
}

std::future<DependencyStatus> AnalyticsClient::checkAndFixDependenciesAsync() {
    return runInBackground([this] {
        const std::filesystem::path file = logFile();
        int error = 0;
        std::FILE* stream = openForAppend(file, error);
        const DependencyStatus status =
            stream != nullptr ? DependencyStatus::Available : statusForError(error);
        if (stream != nullptr) {
            std::fclose(stream);
        }
        std::lock_guard lock(m_mutex);
        // A later failed check does not withdraw the handle: once m_appReady is set, nothing
        // clears it.
        if (status == DependencyStatus::Available) {
            m_app.logFile = file;
            m_appReady = true;
        }
        return status;
    });
}

AnalyticsApp* AnalyticsClient::defaultApp() {
    std::lock_guard lock(m_mutex);
    return m_appReady ? &m_app : nullptr;
}

void AnalyticsClient::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // The newline belongs to the same buffer, so a line and its terminator go out in one fwrite.
    const std::string line = eventLine(name, parameters) + "\n";
    const std::filesystem::path file = logFile();
    std::lock_guard lock(m_mutex);
    int error = 0;
    std::FILE* stream = openForAppend(file, error);
    bool written = false;
    if (stream != nullptr) {
        written = std::fwrite(line.data(), 1, line.size(), stream) == line.size();
        if (!written) {
            error = errno;
        }
        // fwrite may only have filled the stream's buffer, so a disk error can first show when
        // fclose flushes it. After a failed fwrite the earlier error is kept.
        if (std::fclose(stream) != 0 && written) {
            written = false;
            error = errno;
        }
    }
    if (written) {
        m_reportedWriteFailure = false;
        return;
    }
    if (!m_reportedWriteFailure) {
        m_reportedWriteFailure = true;
        Log::error(fmt::format("Could not write analytics events to {}: {}", file.string(),
                               std::error_code(error, std::generic_category()).message()));
    }
}

} // namespace engine
