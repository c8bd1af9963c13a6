#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/ScreenMetrics.h"

#include <vector>

namespace engine {

class RectTransform;

// How a canvas maps its units to screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit is `scaleFactor` pixels whatever the screen
    ScaleWithScreenSize, // the canvas is laid out at `referenceResolution` and scaled to the screen
};

// How a canvas that scales with the screen fits its reference resolution to a screen of another shape.
enum class CanvasScreenMatch {
    MatchWidthOrHeight, // follows the width, the height or a mix of both (`matchWidthOrHeight`)
    Expand,             // the canvas is at least the reference size on both axes; with a square reference
                        // the shorter side of the screen always spans the reference, whichever way the
                        // phone is held
    Shrink,             // the canvas is at most the reference size on both axes
};

// The root of a user-interface hierarchy drawn over the whole screen. Widgets below it lay themselves
// out in canvas units; the canvas turns those into pixels. Canvases draw in ascending `sortOrder`
// (equal orders in creation order) and inside a canvas in hierarchy order, so later siblings cover
// earlier ones. A canvas nested inside another draws as part of its parent's hierarchy.
class Canvas final : public Component {
    KA_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The resolution the layout was authored for (ScaleWithScreenSize).
    Vec2 referenceResolution{1920.0f, 1080.0f};
    CanvasScreenMatch screenMatch = CanvasScreenMatch::MatchWidthOrHeight;
    // MatchWidthOrHeight: 0 scales with the screen's width, 1 with its height, in between a logarithmic mix
    // (as phone layouts usually want 0.5 so that neither orientation squeezes the controls).
    float matchWidthOrHeight = 0.5f;
    // Pixels per canvas unit (ConstantPixelSize).
    float scaleFactor = 1.0f;
    int sortOrder = 0;

    // Screen pixels per canvas unit on `screen`; 1 when the screen or reference size is degenerate.
    float scaleFor(const ScreenMetrics& screen) const;
    // The canvas's size in canvas units on `screen`.
    Vec2 sizeFor(const ScreenMetrics& screen) const;
    // True when no canvas lies above this one in the hierarchy.
    bool isRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    const Canvas& rootCanvas() const;

    // Every rect transform of this canvas's active hierarchy in drawing order (back to front),
    // starting with the canvas object's own when it has one.
    std::vector<RectTransform*> widgetsInDrawOrder() const;
    // The active and enabled root canvases of the loaded scenes, back to front.
    static std::vector<Canvas*> rootCanvasesInDrawOrder();
};

} // namespace engine
