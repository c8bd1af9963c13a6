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
    // Bot attack speed gained per player level, and its cap. None: the level makes a bot's blows
    // heavier (EnemyAtkPerLevel) and the player's health upgrades keep pace with that alone; faster
    // swings on top outgrew them, so late matches were lost to bots that hit twice as often.
    static constexpr float SpeedAttackFactor = 0.0f;
    static constexpr float MaxSpeedAttack = 0.75f;
    // Gold per player level at the end of every match. Rewards that grew with the level bought
    // upgrades faster than the level raised the bots (upgrade levels grew as about the 0.75th power
    // of the matches played, the level as about their square root, and the autopilot won nine in
    // ten late matches), so the rewards are mostly flat amounts now.
    static constexpr float BaseLevelGold = 2.0f;
    // Gold per kill of a fighter, and the extra per kill and player level.
    static constexpr std::int32_t GoldKill = 15;
    static constexpr float GoldKillLevelMulti = 0.0f;
    // Gold per kill credited through a kill zone, and the extra per such kill and player level.
    static constexpr std::int32_t GoldOther = 15;
    static constexpr float GoldOtherLevelMulti = 0.0f;
    // Gold bonus for a won match, and the extra per player level.
    static constexpr std::int32_t GoldWin = 60;
    static constexpr float GoldWinLevelMulti = 0.0f;
    // The player's base health and attack, and what each upgrade level adds to them.
    static constexpr std::int32_t BaseHpUp = 200;
    static constexpr std::int32_t HpPerUpgrade = 20;
    static constexpr std::int32_t BaseAtkUp = 5;
    static constexpr std::int32_t AtkPerUpgrade = 1;
    // What a bot gains per player level above 1 on top of its authored base: health, and damage
    // per hit. With the flat rewards the player's upgrade levels rise about as fast as its level;
    // a bot's health grows with the player's damage (each bot takes about thirty hits at any level)
    // and its damage with the player's health.
    static constexpr std::int32_t EnemyHpPerLevel = 55;
    static constexpr std::int32_t EnemyAtkPerLevel = 1;
    // The price of an upgrade level: BaseCoin + CoinPerLevel * level - 2 * CoinPerLevel, so the
    // first step costs BaseCoin. A steeper step than 20 slows the upgrades most where they had
    // outgrown the bots, late in a career.
    static constexpr std::int32_t BaseCoin = 100;
    static constexpr std::int32_t CoinPerLevel = 35;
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
