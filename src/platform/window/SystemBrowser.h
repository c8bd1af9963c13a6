#pragma once

#include <string_view>

namespace engine {

// Opens web pages in the system's browser.
class SystemBrowser {
public:
    SystemBrowser() = delete;

    // Whether `url` is one the game may hand to the browser: "http://" or "https://" followed by a
    // host, with no spaces or control characters.
    static bool isWebAddress(std::string_view url);
    // Opens `url` through SDL (never a shell); false, logged, when it is no web address or the system
    // has no browser.
    static bool open(std::string_view url);
};

} // namespace engine
