#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace engine {

// How a shake picks the size of each vibration.
enum class ShakeRandomness {
    Full,     // each vibration reaches a random length between half and the whole of its strength
    Harmonic, // each vibration reaches its whole strength: a balanced back-and-forth
};

// The offsets a shake or punch passes through. A path leaves the start (offset zero), visits its
// offsets at even intervals and returns to zero, so the shaken value ends exactly where it started.
// Shake directions are drawn from engine::Random, so a seeded match replays the same shakes.
class ShakePath {
public:
    // `vibrato` vibrations (at least one). Each points away from the previous one, turned by a random
    // angle of at most `randomness` degrees, and is scaled per axis by `strength`, so no axis ever
    // leaves [-strength, strength]. Axes of zero strength do not move. With `fadeOut` the vibrations
    // shrink evenly towards the end.
    static std::vector<Vec3> shake(const Vec3& strength, int vibrato, float randomness, bool fadeOut,
                                   ShakeRandomness mode);
    // `vibrato` swings (at least one) along `punch`, alternately forwards and backwards (the backward
    // ones scaled by `elasticity`, clamped to [0, 1]), shrinking evenly towards the end.
    static std::vector<Vec3> punch(const Vec3& punch, int vibrato, float elasticity);
    // The offset at `progress` (0 to 1) along a path through zero, `offsets`, and zero again.
    static Vec3 at(const std::vector<Vec3>& offsets, float progress);
};

} // namespace engine
