#pragma once

#include "platform/input/InputEvents.h"

#include <cstdint>

namespace engine {

// One press of a finger or the mouse button, from the frame it went down to the frame it came up.
struct Pointer {
    PointerId id = kMousePointerId;
    // Unique for every press during the run, so a reused id (the mouse, a recycled touch id) is told
    // apart from the press before it.
    std::uint64_t press = 0;
    // Window pixels from the top-left corner, y growing downward.
    Vec2 position{0.0f};
    Vec2 downPosition{0.0f};
    bool down = true;
    bool pressedThisFrame = true;
    bool releasedThisFrame = false;
};

} // namespace engine
