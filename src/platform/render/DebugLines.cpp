/*
 * Collects coloured line segments, each stamped with the frame it was added in and the game time
 * it ends at. Rays, crosses and boxes are all broken down into add(), and expire() uses both
 * stamps to drop lines.
 */
#include "platform/render/DebugLines.h"

#include "platform/render/RenderWorld.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

void DebugLines::add(const Vec3& from, const Vec3& to, const Color& color, float duration) {
    m_lines.push_back({from, to, color, Time::timeAsDouble() + std::max(0.0f, duration), Time::frameCount()});
}

void DebugLines::addRay(const Vec3& origin, const Vec3& direction, const Color& color, float duration) {
    add(origin, origin + direction, color, duration);
}

void DebugLines::addCross(const Vec3& point, float size, const Color& color, float duration) {
    const float half = size * 0.5f;
    add(point - kRight * half, point + kRight * half, color, duration);
    add(point - kUp * half, point + kUp * half, color, duration);
    add(point - kForward * half, point + kForward * half, color, duration);
}

void DebugLines::addBox(const Vec3& center, const Vec3& size, const Quat& rotation, const Color& color,
                        float duration) {
    const Vec3 half = size * 0.5f;
    // Bits 0, 1 and 2 of `i` pick the side on x, y and z: corner 5 is (+, -, +).
    auto corner = [&](int i) {
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        return center + rotation * (half * sign);
    };
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // An edge joins corners differing in one bit; starting only where it is clear gives
            // twelve edges, not each one twice.
            if ((i & bit) == 0) {
                add(corner(i), corner(i | bit), color, duration);
            }
        }
    }
}

void DebugLines::expire(double now, std::int64_t frame) {
    // The frame test keeps a zero-duration line through its own frame, even though its time is
    // already up.
    std::erase_if(m_lines, [&](const Line& line) { return line.frame < frame && line.expiresAt <= now; });
}

DebugLines& DebugLines::current() {
    return RenderWorld::current().debugLines();
}

} // namespace engine
