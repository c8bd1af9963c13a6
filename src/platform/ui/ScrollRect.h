#pragma once

#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Selectable.h"

#include <optional>

namespace engine {

// Lets a finger or the mouse drag a list up and down inside its frame. It sits on the frame's widget
// (as a pressable widget it is a press target itself; keep the rows' graphics from being targets so
// that presses on them reach it); `content` is the list's widget, moved by its transform's vertical
// local position. A drag moves the list by as
// much as the pointer travels, but never further than brings the list's first row to the frame's
// top or its last row to the frame's bottom (a list already past an end is never pushed further out).
// A tap does nothing, and the frame does not darken or shrink while held.
class ScrollRect final : public Selectable {
    KA_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;

    // Input's report of a held press at `screenPoint` (pixels): from the second report of a press on,
    // moves the list by the pointer's vertical travel since the last one.
    void dragTo(const Vec2& screenPoint, const ScreenMetrics& screen);
    // Input's report that the press came up.
    void endDrag();
    // Moves the list up by `units` canvas units (down when negative), within its ends; returns how far
    // it moved.
    float scrollBy(float units);
    // Nothing to do on a tap; false when not interactable.
    bool click() override { return isInteractable(); }
    bool showsPress() const override { return false; }

private:
    std::optional<float> m_lastY;
};

} // namespace engine
