#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

// Lines drawn over the scene for debugging (rays cast, collider outlines, paths). A line with no
// duration shows for the frame in which it was added; others stay for their duration of game time.
// One collector per engine; the renderer draws its lines with depth testing.
class DebugLines {
public:
    struct Line {
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Color color{1.0f};
        double expiresAt = 0.0;
        std::int64_t frame = 0;
    };

    // Adds a line from `from` to `to` for `duration` seconds of game time (0: this frame only).
    void add(const Vec3& from, const Vec3& to, const Color& color = kWhite, float duration = 0.0f);
    // Adds a line from `origin` along `direction` (its length is the line's).
    void addRay(const Vec3& origin, const Vec3& direction, const Color& color = kWhite,
                float duration = 0.0f);
    // Adds three crossed lines of length `size` through `point`.
    void addCross(const Vec3& point, float size, const Color& color = kWhite, float duration = 0.0f);
    // Adds the twelve edges of a box.
    void addBox(const Vec3& center, const Vec3& size, const Quat& rotation = identityQuat(),
                const Color& color = kWhite, float duration = 0.0f);

    // The lines to draw now.
    const std::vector<Line>& lines() const { return m_lines; }
    // Drops every line at once.
    void clear() { m_lines.clear(); }
    // Drops the lines whose time is up: added before frame `frame` and expired at game time `now`.
    void expire(double now, std::int64_t frame);

    // The collector of the current engine.
    static DebugLines& current();

private:
    std::vector<Line> m_lines;
};

} // namespace engine
