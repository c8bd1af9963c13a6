#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/UiRect.h"

namespace engine {

class RectTransform;

// Keeps a widget clear of notches, rounded corners and system bars. When created it reads the
// screen's safe area (`safeArea`, pixels from the bottom-left corner) and turns it into the anchors
// that make a widget stretched over the whole screen cover exactly the safe area:
//   minAnchor = (x / screen width, y / screen height)
//   maxAnchor = ((x + width) / screen width, (y + height) / screen height)
// (a 1080 x 2340 screen safe from y 80 to 2280 gives (0, 80/2340) and (1, 2280/2340)).
//
// The layout applies those anchors to the screen it lays out, not to the one seen at creation: the
// RectTransform on the same object cuts its parent's rectangle to that screen's safe area, in exact
// pixels, before placing itself in it. A phone turned round (the notch moves from the top to a side)
// or a resized window is therefore followed without waiting for a new fit. A panel stretched to its
// parent with a SafeArea covers exactly the safe area, and every widget inside it stays reachable.
class SafeArea final : public Component {
    KA_COMPONENT(SafeArea)
public:
    // The layout rectangle on this object, found when the component is created.
    Ref<RectTransform> rectTransform;
    // The screen's safe area as it was last fitted, in pixels.
    UiRect safeArea;
    // The fitted anchors, fractions of the screen.
    Vec2 minAnchor{0.0f};
    Vec2 maxAnchor{1.0f};
    // Which axes follow the safe area (a landscape game may let a background run under the notch).
    bool conformX = true;
    bool conformY = true;

    // Finds the rect transform and fits the current screen.
    void Awake() override;
    // Reads the safe area of `screen` into safeArea, minAnchor and maxAnchor (an axis that does not
    // conform keeps 0 and 1; a degenerate screen gives the whole screen).
    void Fit(const ScreenMetrics& screen);
};

} // namespace engine
