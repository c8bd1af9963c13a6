// The conversions of stored values: any content of any storage class is read as the asked type
// exactly, or refused; what is accepted is the value itself.
#include "platform/store/StoredValue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    engine::StoredValue value;
    value.kind = static_cast<engine::StoredValue::Kind>(data[0] % 4);
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t restSize = size - 1;
    if (restSize >= sizeof value.integer) {
        std::memcpy(&value.integer, rest, sizeof value.integer);
        std::memcpy(&value.real, rest, sizeof value.real);
    }
    if (value.kind == engine::StoredValue::Kind::Real && std::isnan(value.real)) {
        return 0; // SQLite never stores NaN
    }
    value.bytes = std::string_view(rest, restSize);

    const std::optional<int> asInt = value.asInt();
    const std::optional<float> asFloat = value.asFloat();
    const std::optional<std::string> asText = value.asText();
    (void)value.describe();
    if (asInt && value.kind == engine::StoredValue::Kind::Integer && *asInt != value.integer) {
        std::abort();
    }
    if (asInt && value.kind == engine::StoredValue::Kind::Real && static_cast<double>(*asInt) != value.real) {
        std::abort();
    }
    if (asFloat && std::isnan(*asFloat)) {
        std::abort();
    }
    if (asText && value.kind == engine::StoredValue::Kind::Text && *asText != value.bytes) {
        std::abort();
    }
    // A number's text reads back as the same number.
    if (asInt && value.kind != engine::StoredValue::Kind::Text) {
        engine::StoredValue text{engine::StoredValue::Kind::Text, 0, 0.0, *asText};
        if (text.asInt() != asInt) {
            std::abort();
        }
    }
    return 0;
}
