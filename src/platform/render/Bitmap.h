#pragma once

#include "platform/render/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A grid of 8-bit RGBA pixels, row by row from the top-left corner: what textures are generated
// into and what screenshots are read back into.
class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of this size filled with `fill` (sizes below zero count as zero).
    Bitmap(int width, int height, const Color& fill = kClear);

    // Size in pixels; an empty bitmap has none.
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    // Four bytes (r, g, b, a) per pixel, rows top to bottom.
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

    // The pixel at (x, y) from the top-left; coordinates are clamped to the bitmap.
    Color pixel(int x, int y) const;
    // Sets the pixel at (x, y); outside the bitmap it does nothing.
    void setPixel(int x, int y, const Color& color);

    // Writes the bitmap as a PNG file; false with `error` set when it cannot be written.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace engine
