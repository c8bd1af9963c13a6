#pragma once

#include "platform/math/Math.h"

#include <cstdint>

namespace engine {

// A colour as red, green, blue and alpha in [0, 1] (values above 1 are allowed for emission). A glm
// vector so that colours mix and scale with the usual operators.
using Color = glm::vec4;

// An opaque colour from components in [0, 1].
inline Color rgb(float r, float g, float b) {
    return Color(r, g, b, 1.0f);
}

// An opaque colour from a 0xRRGGBB literal, as colours are usually written down.
inline Color hexColor(std::uint32_t rgbHex, float alpha = 1.0f) {
    return Color(static_cast<float>((rgbHex >> 16) & 0xFFu) / 255.0f,
                 static_cast<float>((rgbHex >> 8) & 0xFFu) / 255.0f,
                 static_cast<float>(rgbHex & 0xFFu) / 255.0f, alpha);
}

// The same colour with another alpha.
inline Color withAlpha(const Color& color, float alpha) {
    return Color(color.r, color.g, color.b, alpha);
}

inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace engine
