#pragma once

#include "core/National.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace ka {

// One nation's flag.
struct NationalObject {
    National name = National::Vietnamese;
    engine::SpriteRef Image;
};

// The flag catalogue of the leaderboard: a data asset.
struct NationalInfo {
    std::vector<NationalObject> Nationals;

    // The flag of `nation`; null when the catalogue has none.
    engine::SpriteRef FlagOf(National nation) const {
        for (const NationalObject& entry : Nationals) {
            if (entry.name == nation) {
                return entry.Image;
            }
        }
        return nullptr;
    }
};

using NationalInfoRef = std::shared_ptr<const NationalInfo>;

} // namespace ka
