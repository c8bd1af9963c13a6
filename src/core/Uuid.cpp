/*
 * Makes and checks version-4 UUID text. Sixteen bytes are filled from four 32-bit draws of the
 * shared generator, two of them get the fixed version and variant bits, and all are then printed
 * as hex.
 */
#include "core/Uuid.h"

#include "platform/random/Random.h"

#include <array>
#include <cstdint>

namespace ka {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

bool isHyphenAt(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

} // namespace

std::string Uuid::NewV4() {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t draw = engine::Random::next();
        for (std::size_t k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(draw >> (8 * k));
        }
    }
    // Keeps the low four random bits and forces the high ones to 4. The next line keeps six bits
    // of byte 8, so 0xff becomes 0xbf.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These are byte indexes, not text indexes: four bytes print as eight digits, so the first
        // hyphen lands at position 8, where isHyphenAt expects it.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

bool Uuid::IsUuidText(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = isHyphenAt(i) ? c == '-' : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace ka
