#pragma once

#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace katest {

// Points the data folder at a fresh temporary folder for one test, restores the previous folder and
// removes the temporary one afterwards, and reads analytics.jsonl back.
class AnalyticsTestLog {
public:
    AnalyticsTestLog() : m_previous(engine::DataFolder::path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "knockabout-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        engine::DataFolder::setPath(m_folder);
    }
    ~AnalyticsTestLog() {
        engine::DataFolder::setPath(m_previous);
        std::error_code ignored;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    AnalyticsTestLog(const AnalyticsTestLog&) = delete;
    AnalyticsTestLog& operator=(const AnalyticsTestLog&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path file() const { return m_folder / "analytics.jsonl"; }

    // The raw lines of the log (none when it does not exist).
    std::vector<std::string> rawLines() const {
        std::vector<std::string> lines;
        std::ifstream in(file());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Every line parsed, in order.
    std::vector<nlohmann::ordered_json> events() const {
        std::vector<nlohmann::ordered_json> parsed;
        for (const std::string& line : rawLines()) {
            parsed.push_back(nlohmann::ordered_json::parse(line));
        }
        return parsed;
    }
    // Just the event names, in order.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& event : events()) {
            names.push_back(event["event"].get<std::string>());
        }
        return names;
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

} // namespace katest
