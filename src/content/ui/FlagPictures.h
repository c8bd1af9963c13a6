#pragma once

#include "core/National.h"
#include "platform/ui/Sprite.h"
#include "ui/menus/NationalInfo.h"

namespace ka::content {

// The leaderboard's flags, drawn by code: Vietnam's and China's yellow stars on red, Germany's
// three bands, Japan's red disc and England's red cross, each 3:2.
class FlagPictures {
public:
    // The picture of `nation`'s flag (a grey block for a value outside the list).
    static engine::SpriteRef flag(National nation);
    // The catalogue of the five nations' flags.
    static NationalInfoRef catalogue();
};

} // namespace ka::content
