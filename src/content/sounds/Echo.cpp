#include "content/sounds/Echo.h"

#include <algorithm>

namespace ka::content {

Echo::Echo(float delay, float feedback, int sampleRate)
    : m_line(std::max<std::size_t>(1, static_cast<std::size_t>(delay * static_cast<float>(sampleRate)))),
      m_feedback(std::clamp(feedback, 0.0f, 0.95f)) {}

float Echo::process(float input) {
    const float delayed = m_line[m_at];
    // A gentle low-pass inside the loop: later repeats lose their edge.
    m_damped += 0.5f * (delayed - m_damped);
    m_line[m_at] = input + m_damped * m_feedback;
    m_at = m_at + 1 == m_line.size() ? 0 : m_at + 1;
    return m_damped;
}

} // namespace ka::content
