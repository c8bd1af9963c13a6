/*
 * Hands each message first to the innermost live capture, if there is one, and then to a stderr
 * logger unless quiet mode drops it, with captures stacked through g_capture under a mutex.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <mutex>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

std::mutex g_captureMutex;
LogCapture* g_capture = nullptr;
bool g_quiet = false;

// Built once, on first use; spdlog throws if the same logger name is registered twice.
spdlog::logger& logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto created = spdlog::stderr_color_mt("knockabout");
        created->set_pattern("[%l] %v");
        return created;
    }();
    return *instance;
}

} // namespace

void Log::record(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_captureMutex);
    if (g_capture != nullptr) {
        g_capture->m_lines.push_back({level, std::string(message)});
    }
}

void Log::info(std::string_view message) {
    record(LogLevel::Info, message);
    if (!g_quiet) {
        // Passing the message as an argument keeps any braces in it from being parsed as a format.
        logger().info("{}", message);
    }
}

void Log::error(std::string_view message) {
    record(LogLevel::Error, message);
    logger().error("{}", message);
}

void Log::setQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_captureMutex);
    m_outer = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_captureMutex);
    // Captures must end in reverse order of creation: with B opened inside A, ending A first would
    // leave B pointing at a destroyed capture.
    g_capture = m_outer;
}

bool LogCapture::contains(LogLevel level, std::string_view message) const {
    return count(level, message) > 0;
}

int LogCapture::count(LogLevel level, std::string_view message) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.level == level && line.message == message;
    }));
}

} // namespace engine
