#pragma once

#include "fighter/SkinTypes.h"
#include "platform/render/Bitmap.h"
#include "ui/menus/SkinItemInfo.h"

namespace ka::content {

// The weapon catalogue the shop reads: the hockey stick every player starts with, the sword and the
// mace, each with its price in gold, the level from which it can be equipped and a picture drawn
// from the weapon's own model (its meshes and material colours, lying diagonally, lit from the
// top left).
class WeaponCatalogue {
public:
    // The side of the pictures in pixels.
    static constexpr int kSize = 128;

    // The shared catalogue; drawn on the first call, in the scene being built (the weapon models are
    // made there for the drawing and destroyed after).
    static SkinItemInfoRef weapons();
    // A picture of `model` and everything drawn below it, kSize pixels square on a clear ground.
    static engine::Bitmap draw(const engine::GameObject& model);
};

} // namespace ka::content
