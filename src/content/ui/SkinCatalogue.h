#pragma once

#include "fighter/SkinTypes.h"
#include "ui/menus/SkinItemInfo.h"

#include <memory>
#include <vector>

namespace ka::content {

// The skin catalogue the battle roster and the shop read: every skin in SkinName order with its
// portrait (SkinPortraits), its price in gold and the level from which it can be equipped. Prices
// climb with the unlock level, and the first skin is the free one every player starts in.
class SkinCatalogue {
public:
    // The shared catalogue of every skin; drawn on the first call (a few milliseconds per
    // portrait), shared by every scene after.
    static SkinItemInfoRef skins();
    // A new catalogue of `skins` (one entry per skin, in the given order, its portrait drawn anew).
    static SkinItemInfoRef build(const std::vector<std::shared_ptr<const SkinInfo>>& skins);
};

} // namespace ka::content
