/*
 * Reads the stored variant as one requested type: std::get_if gives null on a mismatch, and an
 * accessor left without a match throws EventPayloadError.
 */
#include "core/EventPayload.h"

namespace ka {

bool EventPayload::asBool() const {
    if (const bool* value = std::get_if<bool>(&m_value)) {
        return *value;
    }
    throw EventPayloadError("event payload is not a bool");
}

std::int32_t EventPayload::asInt() const {
    if (const std::int32_t* value = std::get_if<std::int32_t>(&m_value)) {
        return *value;
    }
    // asEnum reads through here too, so integers and enumerations are interchangeable to it.
    if (const EnumValue* value = std::get_if<EnumValue>(&m_value)) {
        return value->value;
    }
    throw EventPayloadError("event payload is not an integer");
}

float EventPayload::asFloat() const {
    if (const float* value = std::get_if<float>(&m_value)) {
        return *value;
    }
    throw EventPayloadError("event payload is not a float");
}

} // namespace ka
