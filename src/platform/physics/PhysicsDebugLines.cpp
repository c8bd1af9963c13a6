#include "platform/physics/PhysicsDebugLines.h"

namespace engine {

void PhysicsDebugLines::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        m_pending.clear();
        m_lines.clear();
    }
}

void PhysicsDebugLines::add(const Vec3& from, const Vec3& to, const Vec3& colour) {
    if (m_enabled) {
        m_pending.push_back({from, to, colour});
    }
}

void PhysicsDebugLines::finishStep() {
    // Swapping keeps both buffers' capacity, so a steady scene allocates nothing per step.
    m_lines.swap(m_pending);
    m_pending.clear();
}

} // namespace engine
