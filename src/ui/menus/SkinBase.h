#pragma once

#include "fighter/SkinTypes.h"
#include "platform/ui/Sprite.h"

namespace ka {

// One entry of a skin or weapon catalogue: what it is, its picture, its price in gold and the player
// level from which it can be equipped. A skin screen reads SkinName, a weapon screen WeaponName.
struct SkinBase {
    ka::SkinName SkinName = ka::SkinName::Luffy;
    ka::WeaponName WeaponName = ka::WeaponName::Hockey;
    engine::SpriteRef Image;
    int Price = 0;
    int LevelUnlock = 0;
};

} // namespace ka
