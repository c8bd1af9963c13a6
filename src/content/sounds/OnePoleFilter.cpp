/*
 * Turns a cutoff in Hz into the smoothing coefficient that process() applies to each sample.
 */
#include "content/sounds/OnePoleFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ka::content {

OnePoleFilter::OnePoleFilter(Mode mode, float cutoff, int sampleRate)
    : m_mode(mode), m_sampleRate(static_cast<float>(sampleRate)) {
    setCutoff(cutoff);
}

void OnePoleFilter::setCutoff(float cutoff) {
    // At 44100 Hz the range is 1 to 19845 Hz, which keeps the coefficient above 0 and below 1.
    const float limited = std::clamp(cutoff, 1.0f, 0.45f * m_sampleRate);
    m_coefficient = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * limited / m_sampleRate);
}

} // namespace ka::content
