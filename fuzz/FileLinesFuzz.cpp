// The persistent-data folder's text files read back as lines: any bytes split into lines that hold
// no line end and that join back to the text.
#include "core/PersistentData.h"
#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "knockabout-fuzz-XXXXXX").string();
        std::filesystem::path made = mkdtemp(pattern.data());
        engine::DataFolder::setPath(made);
        engine::Log::setQuiet(true);
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ka::PersistentData::WriteString("lines.txt", text)) {
        std::abort();
    }
    const auto lines = ka::PersistentData::ReadAllStringLine("lines.txt");
    if (!lines) {
        std::abort();
    }
    std::size_t length = 0;
    for (const std::string& line : *lines) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            std::abort();
        }
        length += line.size();
    }
    // Every byte is in a line or is part of a line end ("\n", "\r\n" or "\r"); a final line end
    // adds no empty line.
    std::size_t endBytes = 0;
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            ++endBytes;
            ends += text[i] == '\n' || i + 1 == text.size() || text[i + 1] != '\n' ? 1 : 0;
        }
    }
    const bool openLast = !text.empty() && text.back() != '\n' && text.back() != '\r';
    if (length + endBytes != text.size() || lines->size() != ends + (openLast ? 1 : 0)) {
        std::abort();
    }
    return 0;
}
