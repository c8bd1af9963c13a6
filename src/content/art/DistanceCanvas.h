#pragma once

#include "platform/math/Math.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Color.h"

#include <algorithm>
#include <vector>

namespace ka::content {

// A square picture painted from signed-distance shapes (see DistanceShapes.h): each shape is laid
// over what is there with one pixel of anti-aliasing at its edge. Colours are kept premultiplied
// while painting, so that layers blend without dark fringes, and handed out straight.
class DistanceCanvas {
public:
    // A clear canvas `size` pixels square; its points run from -1 to 1 on both axes, y up.
    explicit DistanceCanvas(int size);

    // Paints the inside of `shape(point)` with `paint(point)` (straight alpha) over what is there.
    template <typename Shape, typename Paint>
    void shade(Shape shape, Paint paint) {
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                const engine::Vec2 p = pointAt(x, y);
                const float coverage = std::clamp(0.5f - shape(p) / m_pixel, 0.0f, 1.0f);
                if (coverage <= 0.0f) {
                    continue;
                }
                const engine::Color c = paint(p);
                const float a = c.a * coverage;
                engine::Color& under = m_colors[index(x, y)];
                under = engine::Color(engine::Vec3(c) * a, a) + under * (1.0f - a);
            }
        }
    }

    // Paints the inside of `shape(point)` in one colour.
    template <typename Shape>
    void fill(Shape shape, const engine::Color& color) {
        shade(shape, [&color](engine::Vec2) { return color; });
    }

    // The side in pixels.
    int size() const { return m_size; }
    // The picture as straight RGBA; clear pixels get `clearColor` at alpha 0, so that filtering
    // toward them never rims the picture in a foreign colour.
    engine::Bitmap bitmap(const engine::Color& clearColor) const;

private:
    engine::Vec2 pointAt(int x, int y) const {
        return engine::Vec2(-1.0f + (static_cast<float>(x) + 0.5f) * m_pixel,
                            1.0f - (static_cast<float>(y) + 0.5f) * m_pixel);
    }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size) + static_cast<std::size_t>(x);
    }

    int m_size;
    float m_pixel;
    std::vector<engine::Color> m_colors;
};

} // namespace ka::content
