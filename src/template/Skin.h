#pragma once

#include "fighter/SkinTypes.h"

namespace ka::kit {

// One record of the kit's skin ownership list.
struct Skin {
    ka::SkinName SkinName = ka::SkinName::Luffy;
    bool IsOwned = false;
    bool IsEquipped = false;

    bool operator==(const Skin&) const = default;
};

} // namespace ka::kit
