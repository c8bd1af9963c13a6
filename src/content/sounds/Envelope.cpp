#include "content/sounds/Envelope.h"

#include <algorithm>
#include <cmath>

namespace ka::content {
namespace {

// ln(100): an exponential fade of time constant `time / kOnePercent` is at 1% after `time`.
constexpr float kOnePercent = 4.6052f;

float heldLevel(const Envelope& e, float t) {
    if (t < e.attack) {
        return t / e.attack;
    }
    if (e.decay <= 0.0f) {
        return e.sustain;
    }
    return e.sustain + (1.0f - e.sustain) * std::exp(-(t - e.attack) * kOnePercent / e.decay);
}

} // namespace

float Envelope::level(float t, float held) const {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < held) {
        return heldLevel(*this, t);
    }
    const float since = t - held;
    if (release <= 0.0f || since >= release) {
        return 0.0f;
    }
    // The last 1% is cut to exactly zero at the end so that notes never click when they are cropped.
    const float fade = std::exp(-since * kOnePercent / release) - 0.01f * since / release;
    return heldLevel(*this, held) * std::max(fade, 0.0f);
}

} // namespace ka::content
