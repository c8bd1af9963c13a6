#pragma once

#include "ui/menus/SkinBase.h"

#include <memory>
#include <vector>

namespace ka {

// The catalogue of one shop screen, in display order: a data asset shared (as
// std::shared_ptr<const SkinItemInfo>) by the shop and the battle roster, which looks skin pictures
// up in it.
struct SkinItemInfo {
    std::vector<SkinBase> Skins;
};

using SkinItemInfoRef = std::shared_ptr<const SkinItemInfo>;

} // namespace ka
