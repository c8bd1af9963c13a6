#pragma once

#include "platform/scene/Engine.h"
#include "platform/ui/ScreenMetrics.h"

namespace engine {

// The screen the current engine's user interface is laid out on. The window sets it when it opens or
// is resized; headless runs keep the default landscape phone-sized screen (1920 x 1080, all safe).
class Screen final : public EngineSystem {
public:
    // The current engine's screen.
    static Screen& current() { return Engine::current().system<Screen>(); }

    const ScreenMetrics& metrics() const { return m_metrics; }
    Vec2 size() const { return m_metrics.size; }
    const UiRect& safeArea() const { return m_metrics.safeArea; }

    // A window point (pixels from the top-left corner, y downward, as input reports them) in the UI's
    // screen coordinates (from the bottom-left corner, y upward).
    Vec2 fromWindowPoint(const Vec2& windowPoint) const {
        return {windowPoint.x, m_metrics.size.y - windowPoint.y};
    }

    // Replaces the size and safe area at once.
    void setMetrics(const ScreenMetrics& metrics) { m_metrics = metrics; }
    // A new size; the safe area becomes the whole screen.
    void setSize(const Vec2& size) { m_metrics = ScreenMetrics::full(size); }

private:
    ScreenMetrics m_metrics;
};

} // namespace engine
