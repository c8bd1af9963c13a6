/*
 * Reads a stored integer, real, text or blob as an int, a float or a text, and gives nothing when
 * the value does not fit the type asked for. The numeric conversions choose a path by kind:
 * numbers go straight to a range or exactness check, while a text is parsed first and then meets
 * the same checks as a number stored natively. So the text "2.0" and the real 2.0 get the same
 * answer. Blobs are refused by these conversions and only described by their size.
 */
#include "platform/store/StoredValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kDescribedLength = 40;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // An empty or all-blank text must leave here: substr throws when its start is npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A whole-text number: an integer when the text is one, otherwise a real.
struct ParsedNumber {
    bool isInteger = false;
    std::int64_t integer = 0;
    double real = 0.0;
};

// Tries an integer first, so that large whole numbers keep all their digits, then a real. "1e3"
// fails as an integer, because parsing stops at the "e", and gives 1000.0; digits beyond 64 bits
// also end up as a real.
std::optional<ParsedNumber> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        // from_chars takes a leading minus but no plus, so the plus is dropped here.
        text.remove_prefix(1);
        // "+-5" is no number.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const char* end = text.data() + text.size();
    ParsedNumber number;
    // Both parses must reach the end of the text, or "12abc" would read as 12.
    if (auto [ptr, error] = std::from_chars(text.data(), end, number.integer);
        error == std::errc() && ptr == end) {
        number.isInteger = true;
        return number;
    }
    if (auto [ptr, error] = std::from_chars(text.data(), end, number.real);
        error == std::errc() && ptr == end && !std::isnan(number.real)) {
        return number;
    }
    return std::nullopt;
}

std::optional<int> intFromInteger(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// NaN fails both comparisons, and negating the whole range test turns that into a refusal.
std::optional<int> intFromReal(double value) {
    // The range test comes first: only a real inside it may be converted.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
        std::trunc(value) != value) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> floatFromInteger(std::int64_t value) {
    // 16777217 becomes 16777216.0f, which converts back to a different integer and is refused
    // below.
    const float converted = static_cast<float>(value);
    // 2^63 as a float is beyond the integer range, so it cannot be converted back to compare.
    if (converted >= 0x1p63f || static_cast<std::int64_t>(converted) != value) {
        return std::nullopt;
    }
    return converted;
}

// Unlike an integer, a real may be rounded: 0.1 gives the nearest float. A finite value beyond the
// float range is refused, while infinity skips that test and stays infinite.
std::optional<float> floatFromReal(double value) {
    if (std::isnan(value) ||
        (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

} // namespace

std::optional<int> StoredValue::asInt() const {
    switch (kind) {
    case Kind::Integer:
        return intFromInteger(integer);
    case Kind::Real:
        return intFromReal(real);
    case Kind::Text:
        if (const std::optional<ParsedNumber> number = parseNumber(bytes)) {
            return number->isInteger ? intFromInteger(number->integer) : intFromReal(number->real);
        }
        return std::nullopt;
    case Kind::Blob:
        break;
    }
    return std::nullopt;
}

std::optional<float> StoredValue::asFloat() const {
    switch (kind) {
    case Kind::Integer:
        return floatFromInteger(integer);
    case Kind::Real:
        return floatFromReal(real);
    case Kind::Text:
        if (const std::optional<ParsedNumber> number = parseNumber(bytes)) {
            return number->isInteger ? floatFromInteger(number->integer) : floatFromReal(number->real);
        }
        return std::nullopt;
    case Kind::Blob:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> StoredValue::asText() const {
    switch (kind) {
    case Kind::Integer:
        return std::to_string(integer);
    case Kind::Real: {
        // The shortest form of a double needs at most 24 characters, so the buffer has room to
        // spare.
        char text[32];
        const auto [end, error] = std::to_chars(text, text + sizeof text, real);
        return std::string(text, error == std::errc() ? end : text);
    }
    case Kind::Text:
        return std::string(bytes);
    case Kind::Blob:
        break;
    }
    return std::nullopt;
}

std::string StoredValue::describe() const {
    switch (kind) {
    case Kind::Integer:
    case Kind::Real:
        // Both kinds always produce a text, so the optional is never empty here.
        return *asText();
    case Kind::Text: {
        // Built by appending: GCC 12 warns falsely about the copy in "'" + text at -O3.
        std::string text = "'";
        text.append(bytes, 0, kDescribedLength);
        text += bytes.size() > kDescribedLength ? "...'" : "'";
        return text;
    }
    case Kind::Blob:
        break;
    }
    return std::to_string(bytes.size()) + " bytes";
}

} // namespace engine
