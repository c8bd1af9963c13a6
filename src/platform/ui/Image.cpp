/*
 * Keeps an image's fill amount within its range.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) {
    // std::clamp would let NaN through, so it is tested first.
    m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace engine
