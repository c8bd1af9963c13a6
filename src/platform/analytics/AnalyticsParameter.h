#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One named parameter of an analytics event: an integer or a text.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, std::string> value;
};

// The application handle the analytics client hands out once its dependencies are available.
struct AnalyticsApp;

} // namespace engine
