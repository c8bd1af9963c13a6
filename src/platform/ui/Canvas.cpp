/*
 * Computes how many pixels a canvas unit spans and lists canvases and widgets in drawing order. A
 * renderer or hit test can take the roots from rootCanvasesInDrawOrder(), then each root's
 * widgets, which include those of nested canvases.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Adds a parent before its children, so children draw over it. An inactive object drops its whole
// subtree, while an active one without a RectTransform is skipped but its children are still
// visited.
void collectWidgets(const GameObject& object, std::vector<RectTransform*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (RectTransform* rect = object.getComponent<RectTransform>()) {
        out.push_back(rect);
    }
    for (Transform* child : object.transform().children()) {
        collectWidgets(child->gameObject(), out);
    }
}

} // namespace

float Canvas::scaleFor(const ScreenMetrics& screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        // A zero, negative or NaN factor falls back to 1, which also keeps sizeFor() from dividing
        // by zero.
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    if (screen.size.x <= 0.0f || screen.size.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float widthScale = screen.size.x / referenceResolution.x;
    const float heightScale = screen.size.y / referenceResolution.y;
    if (screenMatch == CanvasScreenMatch::Expand) {
        // A 1080x1920 screen with a 1920x1080 reference has scales 0.5625 and about 1.78; the
        // smaller gives a canvas of 1920 by about 3413 units.
        return std::min(widthScale, heightScale);
    }
    if (screenMatch == CanvasScreenMatch::Shrink) {
        return std::max(widthScale, heightScale);
    }
    // Mixing in log space keeps the mix symmetric: doubling one side and halving the other cancels.
    const float logWidth = std::log2(widthScale);
    const float logHeight = std::log2(heightScale);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For that same screen the logarithms are about -0.83 and 0.83, so a match of 0.5 gives a
    // scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::sizeFor(const ScreenMetrics& screen) const {
    return screen.size / scaleFor(screen);
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent, as starting at this object would find this canvas itself.
    return parent == nullptr || parent->gameObject().getComponentInParent<Canvas>() == nullptr;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* at = transform().parent(); at != nullptr; at = at->parent()) {
        if (const Canvas* above = at->gameObject().getComponent<Canvas>()) {
            // The walk goes on to the top, so the last canvas found, the outermost, wins.
            root = above;
        }
    }
    return *root;
}

std::vector<RectTransform*> Canvas::widgetsInDrawOrder() const {
    std::vector<RectTransform*> widgets;
    collectWidgets(gameObject(), widgets);
    return widgets;
}

std::vector<Canvas*> Canvas::rootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Engine::current().findObjectsOfType<Canvas>()) {
        if (canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    // The sort must be stable to keep canvases of equal order in the sequence they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

} // namespace engine
