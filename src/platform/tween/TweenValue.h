#pragma once

#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// How a tweened type is interpolated and offset. `progress` is the eased fraction plus the number of
// loops already played for incremental loops, so it may leave [0, 1].
template <typename T>
struct TweenValue {
    static T interpolate(const T& from, const T& to, double progress) {
        return from + (to - from) * static_cast<float>(progress);
    }
    static T offset(const T& start, const T& by) { return start + by; }
};

// Integer tweens move through the real numbers and round to the nearest integer, halves to even,
// as common tweening libraries do.
template <>
struct TweenValue<int> {
    static int interpolate(int from, int to, double progress) {
        const double value = from + (static_cast<double>(to) - from) * progress;
        double rounded = std::round(value);
        if (std::abs(value - std::trunc(value)) == 0.5 && std::fmod(rounded, 2.0) != 0.0) {
            rounded -= std::copysign(1.0, value);
        }
        // Overshooting curves may leave the int range near its limits.
        constexpr double lowest = std::numeric_limits<int>::min();
        constexpr double highest = std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp(rounded, lowest, highest));
    }
    static int offset(int start, int by) { return start + by; }
};

// Rotations turn along the shorter arc; a relative rotation is applied after the start rotation.
template <>
struct TweenValue<Quat> {
    static Quat interpolate(const Quat& from, const Quat& to, double progress) {
        return glm::normalize(glm::slerp(from, to, static_cast<float>(progress)));
    }
    static Quat offset(const Quat& start, const Quat& by) { return start * by; }
};

} // namespace engine
