/*
 * Works out where widgets lie by recursion: the public queries choose a scale, then layout asks
 * for the parent's rectangle and places the widget inside it, up to a widget whose parent object
 * has no RectTransform. No result is stored, so each query reflects the current fields and no
 * refresh call is needed. Layout runs in canvas units with y growing upward; screenRect converts
 * to pixels as its last step.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace engine {

void RectTransform::stretchToParent() {
    stretchToParent(Vec2(0.0f), Vec2(0.0f));
}

void RectTransform::stretchToParent(const Vec2& insetMin, const Vec2& insetMax) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    // With the centred pivot, insets of 10 and 30 in a frame 1000 wide give a size of 1000 - 40 =
    // 960 and a shift of -10, so the widget spans 10 to 970.
    sizeDelta = -(insetMin + insetMax);
    anchoredPosition = (insetMin - insetMax) * 0.5f;
}

void RectTransform::place(const Vec2& anchor, const Vec2& position, const Vec2& size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

UiRect RectTransform::rect(const ScreenMetrics& screen) const {
    return layout(screen, scaleFor(screen));
}

UiRect RectTransform::rect() const {
    return rect(Screen::current().metrics());
}

UiRect RectTransform::screenRect(const ScreenMetrics& screen) const {
    const float scale = scaleFor(screen);
    return layout(screen, scale).scaled(scale);
}

UiRect RectTransform::screenRect() const {
    return screenRect(Screen::current().metrics());
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

float RectTransform::scaleFor(const ScreenMetrics& screen) const {
    const Canvas* nearest = canvas();
    // Taking the root canvas's scale keeps a widget under a nested canvas in the same units as its
    // ancestors, which layout needs because it passes one scale up the whole chain.
    return nearest != nullptr ? nearest->rootCanvas().scaleFor(screen) : 1.0f;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent != nullptr ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::layout(const ScreenMetrics& screen, float scale) const {
    const RectTransform* parent = parentRect();
    const Canvas* ownCanvas = getComponent<Canvas>();
    const Vec2 canvasSize = screen.size / scale;
    // A canvas that does have a parent rectangle falls through and is placed by its fields like an
    // ordinary widget.
    if (ownCanvas != nullptr && parent == nullptr) {
        return {Vec2(0.0f), canvasSize};
    }
    UiRect frame = parent != nullptr ? parent->layout(screen, scale) : UiRect{Vec2(0.0f), canvasSize};
    if (parent != nullptr) {
        // This returns before the safe area, the portrait placement and the anchors are read, so
        // they have no effect on a group's direct children.
        if (const LayoutGroup* group = parent->getComponent<LayoutGroup>();
            group != nullptr && group->enabled()) {
            return placedByGroup(*group, frame);
        }
    }

    if (const SafeArea* safe = getComponent<SafeArea>(); safe != nullptr && safe->enabled()) {
        // The safe area is in pixels and the frame in canvas units, so it is divided by the scale
        // before the two are intersected.
        const UiRect safeRect = screen.safeArea.scaled(1.0f / scale);
        const UiRect cut = frame.intersect(safeRect);
        if (safe->conformX) {
            frame.min.x = cut.min.x;
            frame.max.x = cut.max.x;
        }
        if (safe->conformY) {
            frame.min.y = cut.min.y;
            frame.max.y = cut.max.y;
        }
    }

    Placement placement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    if (const PortraitLayout* portrait = getComponent<PortraitLayout>();
        portrait != nullptr && portrait->enabled() && PortraitLayout::isPortrait(screen.size)) {
        placement = {portrait->anchorMin, portrait->anchorMax, portrait->pivot, portrait->anchoredPosition,
                     portrait->sizeDelta};
    }
    const Vec2 anchorLow = frame.min + placement.anchorMin * frame.size();
    const Vec2 anchorHigh = frame.min + placement.anchorMax * frame.size();
    const Vec2 size = anchorHigh - anchorLow + placement.sizeDelta;
    // The pivot fraction is used twice: once to find the reference point between the anchors, once
    // below to step back from it to the low corner.
    const Vec2 pivotPoint =
        anchorLow + (anchorHigh - anchorLow) * placement.pivot + placement.anchoredPosition + offset();
    const Vec2 low = pivotPoint - size * placement.pivot;
    return {low, low + size};
}

Vec2 RectTransform::offset() const {
    return Vec2(transform().localPosition());
}

UiRect RectTransform::placedByGroup(const LayoutGroup& group, const UiRect& frame) const {
    const bool horizontal = group.direction == LayoutDirection::Horizontal;
    float along = group.padding;
    // Layout calls this only after finding a parent rectangle, so parent() is not null. Padding
    // 10, spacing 5 and two earlier siblings 100 wide put this widget 10 + 105 + 105 = 220 from
    // the edge.
    for (const Transform* sibling : transform().parent()->children()) {
        if (sibling == &transform()) {
            break;
        }
        const RectTransform* before = sibling->gameObject().getComponent<RectTransform>();
        // Siblings that are inactive or have no rectangle take up neither size nor spacing. A
        // sibling's local offset is not counted, so sliding one does not push those after it.
        if (before != nullptr && sibling->gameObject().activeSelf()) {
            along += (horizontal ? before->sizeDelta.x : before->sizeDelta.y) + group.spacing;
        }
    }
    if (horizontal) {
        const Vec2 low = Vec2{frame.min.x + along, frame.center().y - sizeDelta.y * 0.5f} + offset();
        return {low, low + sizeDelta};
    }
    // The top edge is found first because y grows upward while the list runs down: a frame top of
    // 500 and 220 along give a top edge at 280.
    const Vec2 high = Vec2{frame.center().x + sizeDelta.x * 0.5f, frame.max.y - along} + offset();
    return {high - sizeDelta, high};
}

} // namespace engine
