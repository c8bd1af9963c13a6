#pragma once

#include <cstdint>
#include <string_view>

namespace ka {

// The static tuning table: experience and gold rewards, attack-speed scaling, upgrade bases, result
// texts and the field keys of a stored rank record.
struct GameConstant {
    // Experience curve: BaseExp * (level - 1) ^ Exponent.
    static constexpr float BaseExp = 50.0f;
    static constexpr float Exponent = 1.1f;
    // Experience per kill of a fighter.
    static constexpr std::int32_t ExpKill = 10;
    // Experience bonus for a won match.
    static constexpr std::int32_t ExpWin = 50;
    // Experience per kill credited through a kill zone.
    static constexpr std::int32_t ExpOther = 7;
    // Bot attack speed gained per player level, and its cap.
    static constexpr float SpeedAttackFactor = 0.025f;
    static constexpr float MaxSpeedAttack = 0.75f;
    // Gold per player level at the end of every match.
    static constexpr float BaseLevelGold = 10.0f;
    // Gold per kill of a fighter, and the extra per kill and player level.
    static constexpr std::int32_t GoldKill = 10;
    static constexpr float GoldKillLevelMulti = 1.0f;
    // Gold per kill credited through a kill zone, and the extra per such kill and player level.
    static constexpr std::int32_t GoldOther = 10;
    static constexpr float GoldOtherLevelMulti = 1.0f;
    // Gold bonus for a won match, and the extra per player level.
    static constexpr std::int32_t GoldWin = 50;
    static constexpr float GoldWinLevelMulti = 3.0f;
    // The player's base health and attack, and the base price of an upgrade.
    static constexpr std::int32_t BaseHpUp = 200;
    static constexpr std::int32_t BaseAtkUp = 5;
    static constexpr std::int32_t BaseCoin = 100;
    // Result headlines.
    static constexpr std::string_view WinnerText = "YOU WON!";
    static constexpr std::string_view LoserText = "YOU LOSE!";
    // Field keys of a stored rank record.
    static constexpr std::string_view IdKey = "ID";
    static constexpr std::string_view NameKey = "NAME";
    static constexpr std::string_view RankKey = "RANK";
    static constexpr std::string_view NationalKey = "NATIONAL";
    static constexpr std::string_view LevelKey = "LEVEL";
    static constexpr std::string_view ExpKey = "EXP";
    static constexpr std::string_view DevelopFactor = "DEVELOP_FACTOR";
    static constexpr std::string_view SkinEquiped = "SKIN_EQUIPED";
};

} // namespace ka
