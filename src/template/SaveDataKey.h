#pragma once

#include <string_view>

namespace ka::kit {

// The keys of the template kit's own stored values; each key's text is its constant's name.
struct SaveDataKey {
    // Read and written by nothing yet; kept so that the key stays reserved.
    static constexpr std::string_view DailyCheckinDay = "DailyCheckinDay";
    // The kit's gold total (int, 0 when absent); the game's own gold is "Gold".
    static constexpr std::string_view Gold_Total = "Gold_Total";
    // The kit's diamond total (int, 0 when absent).
    static constexpr std::string_view Diamond_Total = "Diamond_Total";
    // The level list (level list text, "" when absent).
    static constexpr std::string_view Level_Current = "Level_Current";
    // Sound volume from 0 to 1 (float; 0.5 after the first run).
    static constexpr std::string_view Sound_Volume = "Sound_Volume";
    // Music volume from 0 to 1 (float; 0.5 after the first run).
    static constexpr std::string_view Music_Volume = "Music_Volume";
    // The vibration switch (boolean text; on after the first run).
    static constexpr std::string_view Vibration_OnOff = "Vibration_OnOff";
    // Whether the first-run values have been stored (boolean text).
    static constexpr std::string_view IsSecondTimeOpenGame = "IsSecondTimeOpenGame";
    // The skin ownership list (skin list text, "" when absent).
    static constexpr std::string_view Skins = "Skins";
};

} // namespace ka::kit
