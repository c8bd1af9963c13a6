/*
 * Stores a picture as bytes, converts colours on the way in and out, and writes it as a PNG. The
 * pixel at (x, y) starts at byte (y * width + x) * 4, which both accessors and the PNG row length
 * rely on.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// The writer is compiled here with internal linkage so that no other user of stb clashes with it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Adding 0.5 turns the cast's truncation into rounding, so 0.5 becomes 128; components above 1
// saturate at 255.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

// The buffer is sized from the clamped members, so m_width and m_height must stay declared before
// m_bytes.
Bitmap::Bitmap(int width, int height, const Color& fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_bytes(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u) {
    const std::uint8_t rgba[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        m_bytes[i] = rgba[i % 4];
    }
}

Color Bitmap::pixel(int x, int y) const {
    // Also keeps the clamps below valid, since their upper bound would be -1 for a zero size.
    if (empty()) {
        return kClear;
    }
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const std::uint8_t* p = &m_bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                      static_cast<std::size_t>(x)) *
                                     4u];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Bitmap::setPixel(int x, int y, const Color& color) {
    // Dropped rather than clamped, so that a shape drawn past the border does not smear along it.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    std::uint8_t* p = &m_bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                static_cast<std::size_t>(x)) *
                               4u];
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
}

bool Bitmap::savePng(const std::string& path, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (empty()) {
        return fail("cannot write an empty picture to " + path);
    }
    // Cleared first so that an older failure is not reported as the reason for this one.
    errno = 0;
    if (stbi_write_png(path.c_str(), m_width, m_height, 4, m_bytes.data(), m_width * 4) == 0) {
        return fail("cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
    }
    return true;
}

} // namespace engine
