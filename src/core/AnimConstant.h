#pragma once

#include "platform/animation/AnimatorHash.h"

namespace ka {

// Identifiers of the fighter animator's parameters that the fighter code sets every frame.
struct AnimConstant {
    static constexpr int anim_Attack = engine::animatorHash("Attack");
    static constexpr int anim_SpeedFactor = engine::animatorHash("SpeedFactor");
};

} // namespace ka
