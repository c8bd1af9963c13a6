/*
 * Turns a screen point into the widget that answers it. The search runs against the drawing order,
 * last canvas first and last widget first, so the first match is the one seen on top. Both findAt
 * overloads and clickAt build on that single search.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace engine {

namespace {

// A graphic counts only while it is both marked and enabled; without one, an enabled Selectable
// still makes the widget a target.
bool isRaycastTarget(const RectTransform& widget) {
    for (const Graphic* graphic : widget.gameObject().getComponents<Graphic>()) {
        if (graphic->raycastTarget && graphic->enabled()) {
            return true;
        }
    }
    const Selectable* selectable = widget.getComponent<Selectable>();
    return selectable != nullptr && selectable->enabled();
}

} // namespace

RectTransform* UiHitTest::frontmostTargetAt(const Vec2& screenPoint, const ScreenMetrics& screen) {
    const std::vector<Canvas*> canvases = Canvas::rootCanvasesInDrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<RectTransform*> widgets = (*canvas)->widgetsInDrawOrder();
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
            if ((*widget)->isActiveAndEnabled() && isRaycastTarget(**widget) &&
                (*widget)->screenRect(screen).contains(screenPoint)) {
                return *widget;
            }
        }
    }
    return nullptr;
}

Selectable* UiHitTest::findAt(const Vec2& screenPoint, const ScreenMetrics& screen) {
    // Only the frontmost target is consulted. If its Selectable is missing or not interactable the
    // answer is null, and widgets further back are not tried.
    const RectTransform* target = frontmostTargetAt(screenPoint, screen);
    if (target == nullptr) {
        return nullptr;
    }
    Selectable* widget = target->gameObject().getComponentInParent<Selectable>();
    return widget != nullptr && widget->isInteractable() ? widget : nullptr;
}

Selectable* UiHitTest::findAt(const Vec2& screenPoint) {
    return findAt(screenPoint, Screen::current().metrics());
}

bool UiHitTest::clickAt(const Vec2& screenPoint) {
    Selectable* widget = findAt(screenPoint);
    return widget != nullptr && widget->click();
}

} // namespace engine
