#pragma once

#include <cstddef>
#include <vector>

namespace ka::content {

// A feedback delay: each repeat comes `delay` seconds after the last, `feedback` times as loud, and
// slightly duller, as a room's would.
class Echo {
public:
    // An empty echo; feedback is limited to [0, 0.95] so that it always dies away.
    Echo(float delay, float feedback, int sampleRate = 44100);

    // Feeds one dry sample in and returns the echoes (without the dry sample).
    float process(float input);

private:
    std::vector<float> m_line;
    std::size_t m_at = 0;
    float m_feedback;
    float m_damped = 0.0f;
};

} // namespace ka::content
