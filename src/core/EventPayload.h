#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace ka {

// Thrown when a payload is read as a kind it does not hold. A listener that lets it escape fails and
// leaves the bus, exactly as a listener that reads the wrong event would.
class EventPayloadError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One value carried by a bus event: nothing, a bool, a 32-bit integer, a float or an enumeration value
// (kept as its 32-bit integer).
class EventPayload {
public:
    enum class Kind : std::uint8_t { None, Bool, Int, Float, Enum };

    // The empty payload.
    EventPayload() = default;
    // A bool payload; only a real bool converts (a pointer never does).
    template <std::same_as<bool> B>
    EventPayload(B value) : m_value(value) {}
    // A 32-bit integer payload.
    EventPayload(std::int32_t value) : m_value(value) {}
    // A float payload.
    EventPayload(float value) : m_value(value) {}
    // An enumeration payload, stored as its integer value.
    template <typename E>
    requires std::is_enum_v<E> EventPayload(E value) : m_value(EnumValue{static_cast<std::int32_t>(value)}) {
        static_assert(sizeof(E) <= sizeof(std::int32_t), "enumeration payloads are 32-bit");
    }

    // Which kind of value this payload holds.
    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    // True for the empty payload.
    bool isNone() const { return kind() == Kind::None; }

    // The bool value; throws EventPayloadError for any other kind.
    bool asBool() const;
    // The integer value; an enumeration value reads as its integer. Throws for other kinds.
    std::int32_t asInt() const;
    // The float value; throws EventPayloadError for any other kind.
    float asFloat() const;
    // The enumeration value; an integer payload reads as the enumerator of that value. Throws otherwise.
    template <typename E>
    requires std::is_enum_v<E> E asEnum()
    const { return static_cast<E>(asInt()); }

    bool operator==(const EventPayload&) const = default;

private:
    struct EnumValue {
        std::int32_t value;
        bool operator==(const EnumValue&) const = default;
    };

    std::variant<std::monostate, bool, std::int32_t, float, EnumValue> m_value;
};

} // namespace ka
