#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace engine {

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec3 colour{1.0f};
};

// Lines that show what physics did in the last step: rays cast and collider outlines, plus any line
// game code adds. Collected only while enabled; a renderer draws lines() every frame.
class PhysicsDebugLines {
public:
    // Whether lines are collected, off by default; stopping drops the lines gathered so far, the
    // published ones too.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Adds a line to the set being collected for the next step (ignored while disabled).
    void add(const Vec3& from, const Vec3& to, const Vec3& colour);
    // The lines of the last completed physics step.
    const std::vector<DebugLine>& lines() const { return m_lines; }

private:
    friend class PhysicsWorld;
    // Publishes the lines collected since the previous step.
    void finishStep();

    bool m_enabled = false;
    std::vector<DebugLine> m_pending;
    std::vector<DebugLine> m_lines;
};

} // namespace engine
