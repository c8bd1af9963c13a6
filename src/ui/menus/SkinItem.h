#pragma once

#include "ui/menus/SkinBase.h"

namespace ka {

// A catalogue entry as a shop screen holds it: the entry and whether it is equipped and bought.
struct SkinItem : SkinBase {
    SkinItem() = default;
    explicit SkinItem(const SkinBase& entry) : SkinBase(entry) {}

    bool IsEquiped = false;
    // Never set by the shop: every entry starts unselected.
    bool IsSelected = false;
    bool IsBuy = false;
};

} // namespace ka
