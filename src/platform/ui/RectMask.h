#pragma once

#include "platform/scene/Component.h"

namespace engine {

// Clips what its widget and everything below it draw to the widget's laid-out rectangle, so that a
// list longer than its frame is cut at the frame's edges. Nested masks clip to their overlap. Only
// drawing is clipped (the rectangle's position moves, its turning and scaling are ignored); presses
// reach a widget wherever it lies.
class RectMask final : public Component {
    KA_COMPONENT(RectMask)
};

} // namespace engine
