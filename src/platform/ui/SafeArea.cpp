/*
 * Turns a screen's safe area from pixels into anchor fractions, on creation and again at each call
 * of Fit.
 */
#include "platform/ui/SafeArea.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace engine {

void SafeArea::Awake() {
    rectTransform = getComponent<RectTransform>();
    Fit(Screen::current().metrics());
}

void SafeArea::Fit(const ScreenMetrics& screen) {
    safeArea = screen.safeArea;
    minAnchor = Vec2(0.0f);
    maxAnchor = Vec2(1.0f);
    // Leaving here keeps the full-screen anchors set above and avoids dividing by a zero size
    // below.
    if (screen.size.x <= 0.0f || screen.size.y <= 0.0f) {
        return;
    }
    const Vec2 low = safeArea.min / screen.size;
    const Vec2 high = safeArea.max / screen.size;
    if (conformX) {
        minAnchor.x = low.x;
        maxAnchor.x = high.x;
    }
    if (conformY) {
        minAnchor.y = low.y;
        maxAnchor.y = high.y;
    }
}

} // namespace engine
