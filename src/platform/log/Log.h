#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// The engine's log: two levels, written to stderr through spdlog. Tests capture it with LogCapture.
// Callers format their own message (fmt::format in the .cpp that needs it), so that this header,
// which most of the code includes, stays free of the formatting library.
class Log {
public:
    // Writes one information line.
    static void info(std::string_view message);
    // Writes one error line.
    static void error(std::string_view message);

    // Hides lines below the error level from stderr (captures still see them); the simulator uses it.
    static void setQuiet(bool quiet);

private:
    static void record(LogLevel level, std::string_view message);
};

struct LogLine {
    LogLevel level;
    std::string message;
};

// Records every log line written while it lives; captures nest (the innermost one records).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return m_lines; }
    // True when a line of this level has exactly this message.
    bool contains(LogLevel level, std::string_view message) const;
    // Number of lines of this level with exactly this message.
    int count(LogLevel level, std::string_view message) const;
    void clear() { m_lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> m_lines;
    LogCapture* m_outer = nullptr;
};

} // namespace engine
