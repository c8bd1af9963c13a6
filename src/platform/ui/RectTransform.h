#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/ScreenMetrics.h"

namespace engine {

class Canvas;
class LayoutGroup;

// The layout of a widget: a rectangle placed relative to its parent's rectangle (the parent
// widget's, or the whole canvas for a widget without one). The anchors are fractions of the parent's
// rectangle; where both anchors of an axis agree the widget has the fixed size `sizeDelta`, where
// they differ it stretches between them and `sizeDelta` is added to that span. `anchoredPosition`
// moves the pivot away from the anchors' reference point; the pivot is the fraction of the widget
// that stays put when its size changes. With a SafeArea component on the same object, the parent's
// rectangle is first cut to the screen's safe area; with a PortraitLayout, that component's placement
// is used on screens taller than wide; under a LayoutGroup the group places the widget.
//
// The transform's local position (x, y) moves the laid-out rectangle by that many canvas units, and
// the widget's children with it: position tweens slide widgets in and out without touching the
// layout, and presses follow what is drawn. (A UI transform's world position is therefore the sum of
// the local positions above it, as long as no parent is turned or scaled.) The transform's scale and
// rotation are drawing effects (punches, shakes) and do not change the layout.
class RectTransform final : public Component {
    KA_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent's rectangle exactly.
    void stretchToParent();
    // Fills the parent's rectangle less `insetMin` at the bottom-left and `insetMax` at the top-right.
    void stretchToParent(const Vec2& insetMin, const Vec2& insetMax);
    // A fixed-size widget whose pivot and anchors sit at the fraction `anchor` of the parent (so a
    // corner anchor keeps the widget inside that corner), moved by `position`.
    void place(const Vec2& anchor, const Vec2& position, const Vec2& size);

    // The widget's rectangle in canvas units on `screen`. A canvas object that is not inside another
    // widget covers the whole canvas whatever its fields say.
    UiRect rect(const ScreenMetrics& screen) const;
    // The same on the current screen.
    UiRect rect() const;
    // The widget's rectangle in screen pixels on `screen`.
    UiRect screenRect(const ScreenMetrics& screen) const;
    // The same on the current screen.
    UiRect screenRect() const;

    // The nearest canvas on this object or above it; null when the widget is on no canvas.
    Canvas* canvas() const;
    // Screen pixels per canvas unit for this widget on `screen` (its root canvas's scale; 1 without).
    float scaleFor(const ScreenMetrics& screen) const;
    // The rect transform of the parent object; null when the parent has none or there is no parent.
    RectTransform* parentRect() const;

private:
    struct Placement {
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 pivot;
        Vec2 anchoredPosition;
        Vec2 sizeDelta;
    };

    UiRect layout(const ScreenMetrics& screen, float scale) const;
    // The transform's local position in canvas units.
    Vec2 offset() const;
    UiRect placedByGroup(const LayoutGroup& group, const UiRect& frame) const;
};

} // namespace engine
