// The template kit's stored level and skin lists: any text reads without a crash, and rewriting one
// level or skin keeps every other piece, so reading the rewritten text finds the same records around
// the changed one.
#include "platform/log/Log.h"
#include "template/SaveListText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using ka::kit::SaveListText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::setQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto levels = SaveListText::readLevels(text);
    const int level = levels.empty() ? 1 : levels.front().ID;
    const auto cleared = SaveListText::readLevels(SaveListText::clearLevel(text, level, 2));
    if (cleared.size() != levels.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (cleared[i].ID != levels[i].ID || cleared[i].Stars < levels[i].Stars) {
            std::abort();
        }
    }

    const auto skins = SaveListText::readSkins(text);
    const auto updated =
        SaveListText::readSkins(SaveListText::updateSkin(text, ka::SkinName::Hitman, true, false));
    if (updated.size() < skins.size() || updated.size() > skins.size() + 1) {
        std::abort();
    }
    return 0;
}
