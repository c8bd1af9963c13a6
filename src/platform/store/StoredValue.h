#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One value as the settings store's file holds it: SQLite keeps each value in one of its storage
// classes whatever the row says it is, and a store edited by hand or by another tool can hold a
// text where a number belongs. These conversions read such a value as the type asked for when it is
// exactly that value, and refuse it otherwise.
struct StoredValue {
    enum class Kind { Integer, Real, Text, Blob };

    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    double real = 0.0;
    // The text or the bytes of a Text or Blob value.
    std::string_view bytes;

    // A 32-bit integer: an integer in range, a real with no fraction in range, or a text holding
    // such a number (blanks around it allowed). None for anything else.
    std::optional<int> asInt() const;
    // A float: an integer the float holds exactly, a real within the float's range (infinities
    // included), or a text holding such a number. None for anything else, NaN included.
    std::optional<float> asFloat() const;
    // A text: a text as it is, a number in decimal (a real in its shortest exact form). None for
    // bytes.
    std::optional<std::string> asText() const;
    // The value for a message, shortened to a readable length.
    std::string describe() const;
};

} // namespace engine
