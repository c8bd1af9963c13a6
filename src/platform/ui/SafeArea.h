#pragma once

#include "platform/scene/Component.h"

namespace engine {

// Keeps a widget clear of notches and system bars: the RectTransform on the same object lays itself
// out inside the screen's safe area (cut to its parent's rectangle) instead of the parent's rectangle.
// A panel stretched to its parent with a SafeArea therefore covers exactly the safe area, and every
// widget inside it stays reachable.
class SafeArea final : public Component {
    KA_COMPONENT(SafeArea)
public:
    // Which axes follow the safe area (a landscape game may let a background run under the notch).
    bool conformX = true;
    bool conformY = true;
};

} // namespace engine
