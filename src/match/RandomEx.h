#pragma once

namespace ka {

// Random draws with a rule on top of the engine's generator.
class RandomEx {
public:
    // A uniform integer in [min, max) other than `preRand`; `min` when the range holds no other value.
    static int Rand(int min, int max, int preRand);
};

} // namespace ka
