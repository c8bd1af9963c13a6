#pragma once

#include <cstdint>
#include <string>

namespace ka {

// Names of the stored values of the game. A key's text in the store is the value's name exactly
// (SaveKey::Gold is stored under "Gold"); prefixed keys such as "SkinBuyed" + a skin name build on it.
enum class SaveKey : std::int32_t {
    None = 0,
    Sound = 1,
    Music = 2,
    Ranks = 3,
    RankIdList = 4,
    PlayerId = 5,
    SkinEquiped = 6,
    SkinBuyed = 7,
    WeaponEquiped = 8,
    WeaponBuyed = 9,
    Level = 10,
    CurrentExp = 11,
    PreExp = 12,
    Gold = 13,
    AtkUpLevel = 14,
    HpUpLevel = 15,
    // 1 once the first match's hints were dismissed or the player first won: they never show again.
    HintsDone = 16,
};

// The value's name, the key text in the store; a number outside the list gives its decimal value.
std::string toString(SaveKey key);

} // namespace ka
