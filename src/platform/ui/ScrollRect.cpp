/*
 * Scrolls by changing the content's local position, which the layout adds to its rectangle and so
 * to the rows inside it. dragTo turns pointer travel into canvas units for scrollBy, which limits
 * the move; endDrag forgets the last point, so the next press starts without a jump.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <limits>

namespace engine {

void ScrollRect::dragTo(const Vec2& screenPoint, const ScreenMetrics& screen) {
    if (m_lastY) {
        const RectTransform* frame = getComponent<RectTransform>();
        const float scale = frame != nullptr ? frame->scaleFor(screen) : 1.0f;
        scrollBy((screenPoint.y - *m_lastY) / (scale > 0.0f ? scale : 1.0f));
    }
    m_lastY = screenPoint.y;
}

void ScrollRect::endDrag() {
    m_lastY.reset();
}

float ScrollRect::scrollBy(float units) {
    RectTransform* list = content.get();
    const RectTransform* frame = getComponent<RectTransform>();
    if (list == nullptr || frame == nullptr || !isInteractable()) {
        return 0.0f;
    }
    // The bounds start inverted, so a list with no active rows still has top below bottom after
    // the loop and does not move.
    float top = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    for (const Transform* child : list->transform().children()) {
        const RectTransform* row = child->gameObject().getComponent<RectTransform>();
        if (row == nullptr || !child->gameObject().activeSelf()) {
            continue;
        }
        const UiRect rect = row->rect();
        top = std::max(top, rect.max.y);
        bottom = std::min(bottom, rect.min.y);
    }
    if (top < bottom) {
        return 0.0f;
    }
    const UiRect view = frame->rect();
    // Up as far as the last row's bottom reaching the frame's bottom, down as far as the first row's
    // top reaching the frame's top.
    const float up = std::max(0.0f, view.min.y - bottom);
    const float down = std::min(0.0f, view.max.y - top);
    // down is at most 0 and up at least 0, so the clamp bounds are in order. With a view from 0 to
    // 500 and rows from -300 to 500, a request for 400 moves 300.
    const float moved = std::clamp(units, down, up);
    Transform& moving = list->transform();
    const Vec3 position = moving.localPosition();
    moving.setLocalPosition({position.x, position.y + moved, position.z});
    return moved;
}

} // namespace engine
