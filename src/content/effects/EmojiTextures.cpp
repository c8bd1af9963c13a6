#include "content/effects/EmojiTextures.h"

#include "platform/math/Math.h"
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ka::content {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Shapes are laid out on a canvas from -1 to 1 on both axes, y up; a distance is negative inside.

float circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Close to the true distance near the outline, which is all the edge needs.
float ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 q = p - centre;
    const float k0 = glm::length(q / radii);
    const float k1 = glm::length(q / (radii * radii));
    return k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
}

// A stroke from `a` to `b` with round ends.
float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float roundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float rounding) {
    const Vec2 q = glm::abs(p - centre) - halfSize + rounding;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rounding;
}

// A stroke along a circle of `radius` round `centre`, `aperture` radians either side of straight up
// (or of straight down when `downward`), with round ends.
float arc(Vec2 p, Vec2 centre, float radius, float aperture, float halfWidth, bool downward = false) {
    Vec2 q = p - centre;
    q.x = std::abs(q.x);
    if (downward) {
        q.y = -q.y;
    }
    const Vec2 end(std::sin(aperture), std::cos(aperture));
    const float d =
        end.y * q.x > end.x * q.y ? glm::length(q - end * radius) : std::abs(glm::length(q) - radius);
    return d - halfWidth;
}

// A heart `height` tall, centred on `centre`, upside down when `flipped`.
float heart(Vec2 p, Vec2 centre, float height, bool flipped = false) {
    // The unit heart runs from its tip at y = 0 to its lobes' tops at y = 1.1.
    constexpr float kUnitHeight = 1.1f;
    const float scale = height / kUnitHeight;
    Vec2 q = (p - centre) / scale;
    if (flipped) {
        q.y = -q.y;
    }
    q.y += kUnitHeight * 0.5f;
    q.x = std::abs(q.x);
    float d = 0.0f;
    if (q.y + q.x > 1.0f) {
        d = glm::length(q - Vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    } else {
        const Vec2 toTop = q - Vec2(0.0f, 1.0f);
        const Vec2 toAxis = q - Vec2(0.5f * std::max(q.x + q.y, 0.0f));
        d = std::sqrt(std::min(glm::dot(toTop, toTop), glm::dot(toAxis, toAxis))) *
            (q.x > q.y ? 1.0f : -1.0f);
    }
    return d * scale;
}

// A five-pointed star, point up, reaching `radius`, its inner corners at `inner` of it, its points
// rounded by `rounding`.
float star(Vec2 p, Vec2 centre, float radius, float inner, float rounding) {
    const Vec2 k1(0.809016994f, -0.587785252f);
    const Vec2 k2(-k1.x, k1.y);
    const float r = radius - rounding;
    Vec2 q = p - centre;
    // Fold the plane into one point's wedge.
    q.x = std::abs(q.x);
    q -= 2.0f * std::max(glm::dot(k1, q), 0.0f) * k1;
    q -= 2.0f * std::max(glm::dot(k2, q), 0.0f) * k2;
    q.x = std::abs(q.x);
    q.y -= r;
    const Vec2 ba = inner * Vec2(-k1.y, k1.x) - Vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = q.y * ba.x - q.x * ba.y > 0.0f ? 1.0f : -1.0f;
    return glm::length(q - ba * h) * side - rounding;
}

// A stroke winding `turns` times out from `centre` until it reaches `radius`.
float spiral(Vec2 p, Vec2 centre, float radius, float turns, float halfWidth) {
    const Vec2 q = p - centre;
    const float r = glm::length(q);
    const float angle = std::atan2(-q.y, q.x) + engine::kPi; // 0..2 pi
    const float spacing = radius / turns;                    // between neighbouring turns
    const float along = (r / spacing) - angle / (2.0f * engine::kPi);
    float nearest = 1e9f;
    for (const float turn : {std::floor(along), std::floor(along) + 1.0f}) {
        const float k = std::clamp(turn, 0.0f, std::ceil(turns) - 1.0f);
        nearest = std::min(nearest, std::abs(r - spacing * (angle / (2.0f * engine::kPi) + k)));
    }
    return std::max(nearest - halfWidth, r - radius - halfWidth);
}

// A union whose seam is filled in over `k`, as if the shapes were moulded together.
float blend(float a, float b, float k) {
    const float h = std::max(k - std::abs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

float intersect(float a, float b) {
    return std::max(a, b);
}

// Premultiplied colours painted over one another with one pixel of anti-aliasing at every edge.
class Canvas {
public:
    explicit Canvas(int size)
        : m_size(size), m_pixel(2.0f / static_cast<float>(size)),
          m_colors(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), Color(0.0f)) {}

    // Paints the inside of `shape` with `paint(point)` (straight alpha) over what is there.
    template <typename Shape, typename Paint>
    void shade(Shape shape, Paint paint) {
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                const Vec2 p = pointAt(x, y);
                const float coverage = std::clamp(0.5f - shape(p) / m_pixel, 0.0f, 1.0f);
                if (coverage <= 0.0f) {
                    continue;
                }
                const Color c = paint(p);
                const float a = c.a * coverage;
                Color& under = m_colors[index(x, y)];
                under = Color(Vec3(c) * a, a) + under * (1.0f - a);
            }
        }
    }

    template <typename Shape>
    void fill(Shape shape, const Color& color) {
        shade(shape, [&color](Vec2) { return color; });
    }

    // The picture as straight RGBA; clear pixels get `clearColor` at alpha 0.
    engine::Bitmap bitmap(const Color& clearColor) const {
        engine::Bitmap pixels(m_size, m_size);
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                const Color& c = m_colors[index(x, y)];
                pixels.setPixel(
                    x, y, c.a > 1e-4f ? Color(Vec3(c) / c.a, c.a) : engine::withAlpha(clearColor, 0.0f));
            }
        }
        return pixels;
    }

private:
    Vec2 pointAt(int x, int y) const {
        return Vec2(-1.0f + (static_cast<float>(x) + 0.5f) * m_pixel,
                    1.0f - (static_cast<float>(y) + 0.5f) * m_pixel);
    }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size) + static_cast<std::size_t>(x);
    }

    int m_size;
    float m_pixel;
    std::vector<Color> m_colors;
};

// The outline and every dark feature: a warm near-black that reads on pale and dark skies alike.
const Color kInk = engine::hexColor(0x2A1A12);
const Color kWhiteTeeth = engine::hexColor(0xFFFDF5);
const Color kTongue = engine::hexColor(0xFF6B81);
const Color kHeartRed = engine::hexColor(0xFF2E4D);
const Color kStarOrange = engine::hexColor(0xFF6A1F);
constexpr float kFaceRadius = 0.84f;
constexpr float kOutline = 0.075f;

// A vertical gradient from `top` to `bottom` across the face.
auto gradient(Color top, Color bottom) {
    return [top, bottom](Vec2 p) { return glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)); };
}

// The round face: outline, a shaded disc and a soft gloss at the top left.
void head(Canvas& canvas, Color top, Color bottom) {
    canvas.fill([](Vec2 p) { return circle(p, Vec2(0.0f), kFaceRadius + kOutline); }, kInk);
    canvas.shade([](Vec2 p) { return circle(p, Vec2(0.0f), kFaceRadius); }, gradient(top, bottom));
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(-0.34f, 0.5f), Vec2(0.26f, 0.15f)); },
                engine::withAlpha(engine::kWhite, 0.35f));
}

void yellowHead(Canvas& canvas) {
    head(canvas, engine::hexColor(0xFFE36B), engine::hexColor(0xFFAE1F));
}

// A wide open mouth: a dark half-moon with a row of upper teeth and a tongue at the bottom.
void openGrin(Canvas& canvas, float top, float radius) {
    const auto mouth = [top, radius](Vec2 p, float inset) {
        constexpr float kRound = 0.05f;
        const float shape =
            intersect(circle(p, Vec2(0.0f, top), radius - kRound - inset), p.y - (top - kRound - inset));
        return shape - kRound;
    };
    canvas.fill([&](Vec2 p) { return mouth(p, 0.0f); }, kInk);
    const float lip = 0.045f;
    canvas.fill([&](Vec2 p) { return intersect(mouth(p, lip), (top - radius * 0.32f) - p.y); }, kWhiteTeeth);
    canvas.fill(
        [&](Vec2 p) {
            return intersect(mouth(p, lip), circle(p, Vec2(0.0f, top - radius * 1.05f), radius * 0.45f));
        },
        kTongue);
}

void drawGrin(Canvas& canvas) {
    yellowHead(canvas);
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill([side](Vec2 p) { return arc(p, Vec2(side * 0.32f, 0.14f), 0.15f, 1.15f, 0.055f); }, kInk);
    }
    openGrin(canvas, -0.02f, 0.6f);
}

void drawHeartEyes(Canvas& canvas) {
    yellowHead(canvas);
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 at(side * 0.34f, 0.2f);
        canvas.fill([at](Vec2 p) { return heart(p, at, 0.36f) - 0.05f; }, kInk);
        canvas.fill([at](Vec2 p) { return heart(p, at, 0.36f); }, kHeartRed);
        canvas.fill([at](Vec2 p) { return circle(p, at + Vec2(-0.07f, 0.06f), 0.035f); },
                    engine::withAlpha(engine::kWhite, 0.8f));
    }
    canvas.fill([](Vec2 p) { return arc(p, Vec2(0.0f, 0.05f), 0.5f, 0.85f, 0.06f, true); }, kInk);
}

void drawStarEyes(Canvas& canvas) {
    yellowHead(canvas);
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 at(side * 0.34f, 0.2f);
        canvas.fill([at](Vec2 p) { return star(p, at, 0.25f, 0.5f, 0.03f) - 0.05f; }, kInk);
        canvas.fill([at](Vec2 p) { return star(p, at, 0.25f, 0.5f, 0.03f); }, kStarOrange);
    }
    openGrin(canvas, -0.12f, 0.5f);
}

void drawDizzy(Canvas& canvas) {
    head(canvas, engine::hexColor(0xF4E97A), engine::hexColor(0xC9D45A));
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill([side](Vec2 p) { return spiral(p, Vec2(side * 0.34f, 0.2f), 0.25f, 2.0f, 0.042f); },
                    kInk);
    }
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(0.0f, -0.42f), Vec2(0.15f, 0.19f)); }, kInk);
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(0.0f, -0.48f), Vec2(0.08f, 0.08f)); }, kTongue);
}

void drawSkull(Canvas& canvas) {
    const auto silhouette = [](Vec2 p) {
        return blend(circle(p, Vec2(0.0f, 0.14f), 0.72f),
                     roundedBox(p, Vec2(0.0f, -0.5f), Vec2(0.4f, 0.32f), 0.14f), 0.12f);
    };
    canvas.fill([&](Vec2 p) { return silhouette(p) - kOutline; }, kInk);
    canvas.shade(silhouette, gradient(engine::hexColor(0xFBFAF4), engine::hexColor(0xCFCBBE)));
    canvas.fill([](Vec2 p) { return ellipse(p, Vec2(-0.3f, 0.5f), Vec2(0.2f, 0.1f)); },
                engine::withAlpha(engine::kWhite, 0.5f));
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill([side](Vec2 p) { return ellipse(p, Vec2(side * 0.3f, 0.04f), Vec2(0.21f, 0.24f)); },
                    kInk);
    }
    canvas.fill([](Vec2 p) { return heart(p, Vec2(0.0f, -0.28f), 0.17f, true); }, kInk);
    for (const float x : {-0.2f, 0.0f, 0.2f}) {
        canvas.fill([x](Vec2 p) { return segment(p, Vec2(x, -0.55f), Vec2(x, -0.76f), 0.028f); }, kInk);
    }
}

void drawAngry(Canvas& canvas) {
    head(canvas, engine::hexColor(0xE8412F), engine::hexColor(0xFF8A3D));
    for (const float side : {-1.0f, 1.0f}) {
        canvas.fill(
            [side](Vec2 p) {
                return segment(p, Vec2(side * 0.56f, 0.44f), Vec2(side * 0.14f, 0.25f), 0.065f);
            },
            kInk);
        canvas.fill([side](Vec2 p) { return ellipse(p, Vec2(side * 0.3f, 0.08f), Vec2(0.09f, 0.12f)); },
                    kInk);
    }
    canvas.fill([](Vec2 p) { return arc(p, Vec2(0.0f, -0.72f), 0.38f, 0.75f, 0.065f); }, kInk);
}

} // namespace

engine::Bitmap EmojiTextures::draw(EmojiFace face, int size) {
    Canvas canvas(std::clamp(size, 8, 1024));
    switch (face) {
    case EmojiFace::Grin:
        drawGrin(canvas);
        break;
    case EmojiFace::Heart:
        drawHeartEyes(canvas);
        break;
    case EmojiFace::StarEyes:
        drawStarEyes(canvas);
        break;
    case EmojiFace::Dizzy:
        drawDizzy(canvas);
        break;
    case EmojiFace::Skull:
        drawSkull(canvas);
        break;
    case EmojiFace::Angry:
        drawAngry(canvas);
        break;
    }
    return canvas.bitmap(kInk);
}

std::shared_ptr<engine::Texture> EmojiTextures::texture(EmojiFace face) {
    // Drawn together on first use (thread-safe static initialisation); every effect shares them.
    static const std::array<std::shared_ptr<engine::Texture>, kAllFaces.size()> textures = [] {
        std::array<std::shared_ptr<engine::Texture>, kAllFaces.size()> made;
        for (std::size_t i = 0; i < kAllFaces.size(); ++i) {
            made[i] = engine::Texture::fromBitmap(
                draw(kAllFaces[i]), {engine::Texture::Filter::Linear, engine::Texture::Wrap::Clamp, true});
        }
        return made;
    }();
    return textures[static_cast<std::size_t>(face)];
}

} // namespace ka::content
