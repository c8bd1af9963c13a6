#pragma once

#include <cstdint>

namespace ka {

// Numbers of the bus events. Each event has one fixed channel and payload:
// ManaChange (two-value: new mana, maximum mana, floats), SkillClick (none), EndGame (bool: the player
// won), OnDeath (none), OnPlayerKill (int: kills so far), OnStartGame (none), OnChangeSkin (SkinName),
// OnChangeWeapon (WeaponName), LevelUp (int: the new level). None is never posted.
enum class EventID : std::int32_t {
    None = 0,
    ManaChange = 1,
    SkillClick = 2,
    EndGame = 3,
    OnDeath = 4,
    OnPlayerKill = 5,
    OnStartGame = 6,
    OnChangeSkin = 7,
    OnChangeWeapon = 8,
    LevelUp = 9,
};

} // namespace ka
