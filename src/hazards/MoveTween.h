#pragma once

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

namespace ka {

// One segment of a moving platform's path.
struct MoveTween {
    // Where the segment ends, as an offset from the platform's starting position (not from the
    // previous waypoint).
    engine::Vec3 End{0.0f};
    // Seconds the segment takes.
    float Duration = 0.0f;
    // The easing of this segment's movement.
    engine::Ease Ease = engine::Ease::Unset;
};

} // namespace ka
