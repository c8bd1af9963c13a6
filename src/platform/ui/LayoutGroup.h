#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

// Which way a layout group lines its children up.
enum class LayoutDirection {
    Horizontal, // left to right, centred vertically
    Vertical,   // top to bottom, centred horizontally
};

// Lines up the active child widgets of its object one after the other, in hierarchy order, each at
// its own size (`sizeDelta`), so lists that grow at run time (the battle roster, shop entries) need
// no positions of their own. The children's anchors, pivot and anchored position are ignored.
class LayoutGroup final : public Component {
    KA_COMPONENT(LayoutGroup)
public:
    LayoutDirection direction = LayoutDirection::Horizontal;
    // Gap between neighbours, in canvas units.
    float spacing = 0.0f;
    // Space kept free before the first child: from the left edge (horizontal) or the top (vertical).
    float padding = 0.0f;
};

} // namespace engine
