#pragma once

#include "fighter/ChangeSkin.h"
#include "fighter/ChangeWeapon.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/menus/UI_SkinCharacterRender.h"

#include <string_view>

namespace ka::content {

// The lobby's panels on one canvas, switched by the lobby's UIManager:
// - home: the player's level and gold, the settings button with its drop-down (the sound and music
//   switches), the title, START, and the buttons that open the other panels, within thumb reach
//   along the bottom edge (the map records' under the level);
// - the leaderboard, skin, weapon and upgrade panels: a title, a back button (Escape and the
//   gamepad's East button press it too), the gold where something is bought, and the empty frame
//   their lists fill; the upgrade panel's list holds the attack and health steps, the skin and weapon panels
//   their catalogues with BUY, EQUIP and EQUIPPED below;
// - the map records: the stars won on every map (MapRecordsGrid).
// Opening a panel flies the home panel's parts out and the panel's in; going back does the reverse.
// Corner widgets keep to the safe area; on a portrait screen the title and the panel buttons move
// so that nothing collides on the narrow canvas.
class LobbyMenus {
public:
    // The names of the objects that tools and tests press.
    static constexpr std::string_view kSettingsButton = "SettingsButton";
    static constexpr std::string_view kSettingsDrop = "SettingsDrop";
    static constexpr std::string_view kRankButton = "RankButton";
    static constexpr std::string_view kSkinsButton = "SkinsButton";
    static constexpr std::string_view kWeaponsButton = "WeaponsButton";
    static constexpr std::string_view kUpgradesButton = "UpgradesButton";
    static constexpr std::string_view kRecordsButton = "RecordsButton";
    static constexpr std::string_view kBackButton = "BackButton";
    static constexpr std::string_view kAtkUpButton = "AtkUpButton";
    static constexpr std::string_view kHpUpButton = "HpUpButton";

    // What the lobby's scene wires to its map loader.
    struct Built {
        engine::Text* levelText = nullptr;
        engine::Button* startButton = nullptr;
    };

    // The lobby's preview fighter, which the shop dresses and nudges; any part may be absent.
    struct Preview {
        ChangeSkin* changeSkin = nullptr;
        ChangeWeapon* changeWeapon = nullptr;
        UI_SkinCharacterRender* nudge = nullptr;
    };

    // Builds the canvas, its panels and their switcher into the scene being loaded; the start button
    // is named `startButtonName`.
    static Built build(std::string_view startButtonName, const Preview& preview);
    // The same with no preview fighter.
    static Built build(std::string_view startButtonName);
};

} // namespace ka::content
