#pragma once

#include <cstdint>

namespace ka::kit {

// The kit's reward items.
struct AllItemInGame {
    enum class ItemType : std::int32_t {
        Gold = 0,
        Diamond = 1,
        Skin = 2,
    };

    // One reward of a result.
    struct ItemReward {
        ItemReward(ItemType type, int value) : Type(type), Value(value) {}
        ItemType Type;
        int Value;
    };
};

} // namespace ka::kit
