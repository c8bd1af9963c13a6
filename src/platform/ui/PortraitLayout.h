#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

// A second placement of the widget on the same object, used instead of its RectTransform's own while
// the screen is taller than it is wide (a phone held upright). A layout authored for a landscape
// screen moves the few widgets that would collide on a narrow one (a title under the corner panels,
// a counter on a second row) without a second copy of the screen. The fields mean what the
// RectTransform's fields of the same names mean.
class PortraitLayout final : public Component {
    KA_COMPONENT(PortraitLayout)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // A fixed-size placement whose pivot and anchors sit at the fraction `anchor` of the parent,
    // moved by `position` (as RectTransform::place).
    void place(const Vec2& anchor, const Vec2& position, const Vec2& size) {
        anchorMin = anchor;
        anchorMax = anchor;
        pivot = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }

    // Fills the parent's rectangle less `insetMin` at the bottom-left and `insetMax` at the top-right
    // (as RectTransform::stretchToParent).
    void stretchToParent(const Vec2& insetMin, const Vec2& insetMax) {
        anchorMin = Vec2(0.0f);
        anchorMax = Vec2(1.0f);
        pivot = Vec2(0.5f);
        sizeDelta = -(insetMin + insetMax);
        anchoredPosition = (insetMin - insetMax) * 0.5f;
    }

    // True when a screen of `size` pixels is laid out with the portrait placement.
    static bool isPortrait(const Vec2& size) { return size.y > size.x; }
};

} // namespace engine
