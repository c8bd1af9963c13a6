/*
 * Gives each key the text under which its value is stored. Saved data is found by these exact
 * spellings, odd ones included, so changing one would leave values already stored under the old
 * text unread.
 */
#include "core/SaveKey.h"

namespace ka {

std::string toString(SaveKey key) {
    switch (key) {
    case SaveKey::None:
        return "None";
    case SaveKey::Sound:
        return "Sound";
    case SaveKey::Music:
        return "Music";
    case SaveKey::Ranks:
        return "Ranks";
    case SaveKey::RankIdList:
        return "RankIdList";
    case SaveKey::PlayerId:
        return "PlayerId";
    case SaveKey::SkinEquiped:
        return "SkinEquiped";
    case SaveKey::SkinBuyed:
        return "SkinBuyed";
    case SaveKey::WeaponEquiped:
        return "WeaponEquiped";
    case SaveKey::WeaponBuyed:
        return "WeaponBuyed";
    case SaveKey::Level:
        return "Level";
    case SaveKey::CurrentExp:
        return "CurrentExp";
    case SaveKey::PreExp:
        return "PreExp";
    case SaveKey::Gold:
        return "Gold";
    case SaveKey::AtkUpLevel:
        return "AtkUpLevel";
    case SaveKey::HpUpLevel:
        return "HpUpLevel";
    case SaveKey::HintsDone:
        return "HintsDone";
    }
    // Reached only by a number with no case above: 99 gives "99".
    return std::to_string(static_cast<std::int32_t>(key));
}

} // namespace ka
