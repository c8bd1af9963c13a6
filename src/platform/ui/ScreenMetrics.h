#pragma once

#include "platform/ui/UiRect.h"

namespace engine {

// What the user interface needs to know about the screen: its size in pixels and the part of it that
// is safe to draw controls in (clear of notches, rounded corners and system bars).
struct ScreenMetrics {
    Vec2 size{1920.0f, 1080.0f};
    UiRect safeArea{{0.0f, 0.0f}, {1920.0f, 1080.0f}};

    // A screen of `size` pixels that is safe everywhere.
    static ScreenMetrics full(const Vec2& size) { return {size, {{0.0f, 0.0f}, size}}; }
    // A screen of `size` pixels whose safe area is `safeArea`.
    static ScreenMetrics withSafeArea(const Vec2& size, const UiRect& safeArea) { return {size, safeArea}; }
};

} // namespace engine
