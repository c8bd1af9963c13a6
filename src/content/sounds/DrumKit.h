#pragma once

#include <cstddef>
#include <cstdint>

namespace ka::content {

class SampleBuffer;

// Drum sounds made from sines and noise: a kick that drops in pitch, a snare of noise over a tone,
// and closed and open hi-hats of high-passed noise.
class DrumKit {
public:
    // No drum rings longer than this, in seconds.
    static constexpr float kLength = 0.35f;

    // Adds a kick at `frame` (velocity 0..1).
    static void kick(SampleBuffer& out, std::size_t frame, float velocity);
    // Adds a snare at `frame`, a little left of centre on a stereo buffer.
    static void snare(SampleBuffer& out, std::size_t frame, float velocity);
    // Adds a hi-hat at `frame`: a short tick when closed, a sizzle when open. `pan` places it.
    static void hat(SampleBuffer& out, std::size_t frame, float velocity, bool open, float pan);
};

} // namespace ka::content
