#pragma once

#include <cstdint>

namespace ka::kit {

// How a level of the kit ended.
enum class GameState : std::int32_t {
    Win = 0,
    Lose = 1,
};

// What a skin cell asks its listeners to do.
enum class SkinAction : std::int32_t {
    None = 0,
    Select = 1,
    Buy = 2,
    Equip = 3,
};

} // namespace ka::kit
