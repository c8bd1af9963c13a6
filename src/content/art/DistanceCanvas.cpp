/*
 * Allocates the canvas and converts its premultiplied pixels to straight alpha for output.
 */
#include "content/art/DistanceCanvas.h"

namespace ka::content {

// A size below 1 becomes 1. The axes span 2 units, so 256 pixels make each 0.0078125 wide.
DistanceCanvas::DistanceCanvas(int size)
    : m_size(std::max(size, 1)), m_pixel(2.0f / static_cast<float>(std::max(size, 1))),
      m_colors(static_cast<std::size_t>(m_size) * static_cast<std::size_t>(m_size), engine::Color(0.0f)) {}

engine::Bitmap DistanceCanvas::bitmap(const engine::Color& clearColor) const {
    engine::Bitmap pixels(m_size, m_size);
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            const engine::Color& c = m_colors[index(x, y)];
            // Dividing by alpha undoes the premultiplying: (0.25, 0, 0, 0.5) becomes (0.5, 0, 0,
            // 0.5). The threshold avoids dividing by zero.
            pixels.setPixel(x, y,
                            c.a > 1e-4f ? engine::Color(engine::Vec3(c) / c.a, c.a)
                                        : engine::withAlpha(clearColor, 0.0f));
        }
    }
    return pixels;
}

} // namespace ka::content
