#pragma once

#include "platform/store/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace katest {

// Points the data folder at a fresh temporary folder for one test (restored and removed afterwards)
// and reads analytics.jsonl back.
class AnalyticsTestLog {
public:
    const std::filesystem::path& folder() const { return m_folder.path(); }
    std::filesystem::path file() const { return folder() / "analytics.jsonl"; }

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
    testing_support::TempDataFolder m_folder;
};

} // namespace katest
