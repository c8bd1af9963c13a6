#pragma once

#include "platform/ui/ScreenMetrics.h"

namespace engine {

class RectTransform;
class Selectable;

// Finds what lies under a point of the screen, the way a finger press does: the frontmost raycast
// target (a graphic marked as one, or a pressable widget) whose rectangle holds the point decides.
// The press goes to the pressable widget on that target's object or above it, if it is interactable;
// otherwise it is swallowed (a panel's background shields the buttons behind it).
class UiHitTest {
public:
    // The widget a press at `screenPoint` (pixels, y upward) reaches on `screen`; null when none.
    static Selectable* findAt(const Vec2& screenPoint, const ScreenMetrics& screen);
    // The same on the current screen.
    static Selectable* findAt(const Vec2& screenPoint);
    // The frontmost raycast target under the point on `screen`; null when none.
    static RectTransform* frontmostTargetAt(const Vec2& screenPoint, const ScreenMetrics& screen);
    // Clicks the widget under the point on the current screen; returns whether one was clicked.
    static bool clickAt(const Vec2& screenPoint);
};

} // namespace engine
