#pragma once

#include "platform/audio/AudioClip.h"

#include <vector>

namespace engine::testing {

// A mono clip of `seconds` at 48 kHz holding `value` in every sample.
inline AudioClipPtr constantClip(float seconds, float value = 0.5f, int frequency = 48000) {
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(frequency));
    return AudioClip::fromFloat("constant", 1, frequency, std::vector<float>(frames, value));
}

} // namespace engine::testing
