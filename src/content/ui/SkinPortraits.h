#pragma once

#include "fighter/SkinTypes.h"
#include "platform/render/Bitmap.h"
#include "platform/ui/Sprite.h"

namespace ka::content {

// The picture menus and the battle roster show for a skin: a head-and-shoulders bust on a disc
// tinted in the skin's signature colour, drawn from the skin's own materials (face, headwear and
// jersey colours) with the headwear and kit of its look, bold enough to read at 96 pixels.
class SkinPortraits {
public:
    // The side of the drawn pictures in pixels.
    static constexpr int kSize = 128;

    // A new drawing of `skin`, `size` pixels square (clamped to 16..1024); corners outside the
    // disc are clear.
    static engine::Bitmap draw(const SkinInfo& skin, int size = kSize);
    // The kSize drawing of `skin` as a white-tinted sprite named "Portrait_" + the skin's name.
    static engine::SpriteRef sprite(const SkinInfo& skin);
};

} // namespace ka::content
