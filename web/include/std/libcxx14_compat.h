#pragma once

// What the browser build's C++ library, Emscripten 3.1.6's LLVM 14 libc++, lacks of the C++20 the
// game is written in: the range algorithms the game calls and the floating-point from_chars and
// to_chars. The web build includes this header in every C++ file; it adds nothing to a library that
// has them.
#ifdef __cplusplus
#include <version>
#endif
#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

namespace std {

namespace ranges {

template <class Range, class T>
auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}

template <class Range, class Predicate>
bool all_of(Range&& range, Predicate predicate) {
    return std::all_of(std::begin(range), std::end(range), std::move(predicate));
}

template <class Range, class Out, class Function>
auto transform(Range&& range, Out out, Function function) {
    return std::transform(std::begin(range), std::end(range), out, std::move(function));
}

template <class Range, class Compare = std::ranges::less, class Projection = std::identity>
void sort(Range&& range, Compare compare = {}, Projection projection = {}) {
    std::sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    });
}

} // namespace ranges

namespace libcxx14_compat {

// from_chars' general format: an optional minus, then a decimal or "inf"/"nan" number; no
// whitespace, plus sign or hexadecimal prefix, which strtod alone would accept.
template <class Real>
from_chars_result parseReal(const char* first, const char* last, Real& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+' ||
        (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
        return {first, errc::invalid_argument};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || (std::isfinite(parsed) && !std::isfinite(static_cast<Real>(parsed)))) {
        return {stop, errc::result_out_of_range};
    }
    value = static_cast<Real>(parsed);
    return {stop, errc{}};
}

// The shortest text that reads back as the same value, as to_chars writes it.
template <class Real>
to_chars_result printReal(char* first, char* last, Real value) {
    char text[64];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (!std::isfinite(value) || static_cast<Real>(std::strtod(text, nullptr)) == value) {
            break;
        }
    }
    if (length < 0 || length > last - first) {
        return {last, errc::value_too_large};
    }
    std::copy(text, text + length, first);
    return {first + length, errc{}};
}

} // namespace libcxx14_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return libcxx14_compat::parseReal(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return libcxx14_compat::parseReal(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return libcxx14_compat::printReal(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return libcxx14_compat::printReal(first, last, value);
}

} // namespace std

#endif
