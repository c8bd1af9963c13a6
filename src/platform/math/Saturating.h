#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace engine {

// Integer arithmetic that stops at the type's limits instead of overflowing. Stored numbers can be
// anything a damaged or edited store holds, so every sum or product built on them goes through
// these: a result beyond the range reads as the nearest limit, never as a wrapped value (which the
// language leaves undefined for signed types).

// a + b, held to the range of T.
template <std::integral T>
constexpr T saturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) {
        return sum;
    }
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// a - b, held to the range of T.
template <std::integral T>
constexpr T saturatingSub(T a, T b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) {
        return difference;
    }
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// a * b, held to the range of T.
template <std::integral T>
constexpr T saturatingMul(T a, T b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) {
        return product;
    }
    return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// `value` held to the range of T: a formula computed in a wider type, then narrowed.
template <std::integral T, std::integral U>
constexpr T saturatingCast(U value) {
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    if (std::cmp_less(value, std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(value);
}

// `value` truncated toward zero to T, held to T's range; NaN gives 0. The plain conversion of a
// floating value outside the range is undefined.
template <std::integral T, std::floating_point F>
T saturatingCast(F value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The limits as F may round up past them (2^31 - 1 becomes 2^31 as a float), hence >= for the top.
    if (value >= static_cast<F>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    if (value <= static_cast<F>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(value);
}

} // namespace engine
