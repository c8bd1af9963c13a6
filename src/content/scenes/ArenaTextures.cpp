/*
 * Paints the maps' pictures pixel by pixel on the CPU and hands them out as textures. Each public
 * function turns its arguments into a key and passes it to paintedOnce with a lambda; the painter
 * runs only when that key is new, and a texture is then made from the kept bitmap. Several
 * painters take their irregularities from greyNoise, which has a cache of its own. Both caches
 * live until the program ends and have no lock, so calls have to come from one thread at a time.
 */
#include "content/scenes/ArenaTextures.h"

#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace ka::content {

using engine::Bitmap;
using engine::Color;
using engine::Texture;
using engine::Vec2;

namespace {

// Coverage of a band `halfWidth` around `distance` = 0, softened over one pixel of `pixel` metres.
float band(float distance, float halfWidth, float pixel) {
    // Coverage is one half exactly on the edge and runs from full to none within half a pixel
    // either side. With `halfWidth` 0.16 and `pixel` 0.05, a distance of 0.14 gives 0.9 and one of
    // 0.2 gives 0.
    return std::clamp((halfWidth - std::abs(distance)) / pixel + 0.5f, 0.0f, 1.0f);
}

Color mix(const Color& a, const Color& b, float t) {
    // The clamp lets callers pass an unbounded weight without running past either colour.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Paints `colour` over `c` with `coverage`; most pixels of a marking picture are off every line.
void paint(Color& c, const Color& colour, float coverage) {
    if (coverage > 0.0f) {
        c = mix(c, colour, coverage);
    }
}

// Values 0..1 of the engine's tiling noise, read back from a greyscale noise picture. The maps ask for
// the same few on every load and the noise is most of the work of their pictures, so each is made
// once and kept (a few megabytes in all).
const Bitmap& greyNoise(int size, std::uint32_t seed, int cells) {
    // Callers hold references into this map while asking for more noise, as paintLava does with
    // three at once. That works because inserting into a std::map leaves its existing elements in
    // place; a container that moves them would break it.
    static std::map<std::tuple<int, std::uint32_t, int>, Bitmap> made;
    const auto key = std::make_tuple(size, seed, cells);
    if (const auto found = made.find(key); found != made.end()) {
        return found->second;
    }
    return made.emplace(key, Texture::noise(size, engine::kBlack, engine::kWhite, seed, cells)->bitmap())
        .first->second;
}

// Each load of a map asks for the same pictures, and painting one can cost as much as a second of
// the match on it: each is painted once for its arguments (one cache per picture, as every call
// site's `paint` is a type of its own) and copied after that.
template <typename Paint>
std::shared_ptr<Texture> paintedOnce(const std::vector<double>& arguments, Paint paint) {
    // The key is all that tells two pictures apart, so every value the painter depends on has to
    // be in `arguments`; one left out would bring back the picture painted for another value.
    static std::map<std::vector<double>, Bitmap> painted;
    auto found = painted.find(arguments);
    if (found == painted.end()) {
        found = painted.emplace(arguments, paint()).first;
    }
    return Texture::fromBitmap(found->second);
}

// A picture's arguments as paintedOnce keys them: the colours' channels, then the numbers.
std::vector<double> argumentsOf(std::initializer_list<Color> colours,
                                std::initializer_list<double> numbers = {}) {
    // A double holds floats and 32-bit seeds exactly, so different arguments do not round to the
    // same key. Order counts: swapping two colours makes another key.
    std::vector<double> values;
    for (const Color& c : colours) {
        values.insert(values.end(), {c.r, c.g, c.b, c.a});
    }
    values.insert(values.end(), numbers);
    return values;
}

Bitmap paintWindows(int columns, int rows, const Color& wall, const Color& lit, float litShare,
                    std::uint32_t seed) {
    constexpr int kCell = 32;
    Bitmap pixels(columns * kCell, rows * kCell, wall);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Color glass = engine::hexColor(0x1C2838);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Every window takes two random numbers, lit or not: one for the switch, one for the
            // tint. An extra draw would change all windows after it for the same seed. A
            // `litShare` of 0 lights none.
            const bool on = unit(random) < litShare;
            const Color pane =
                on ? mix(lit, engine::kWhite, unit(random) * 0.25f) : mix(glass, wall, unit(random) * 0.2f);
            // The pane fills 22 x 22 of the cell's 32 x 32 pixels; the rest keeps the wall colour
            // from the bitmap's fill and frames each window.
            for (int y = 6; y < kCell - 4; ++y) {
                for (int x = 5; x < kCell - 5; ++x) {
                    // A lighter top edge reads as the sky reflected in the glass.
                    const float sheen = on ? 0.0f : 0.25f * (1.0f - static_cast<float>(y - 6) / (kCell - 10));
                    pixels.setPixel(column * kCell + x, row * kCell + y, mix(pane, engine::kWhite, sheen));
                }
            }
        }
    }
    return pixels;
}

Bitmap paintMetalPanels(const Color& plate, const Color& seam) {
    constexpr int kSize = 256;
    Bitmap pixels(kSize, kSize);
    const Bitmap& grain = greyNoise(kSize, 5, 32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The picture holds 2 x 2 panels of 128 pixels, with u and v counted inside each
            // panel.
            const int u = x % (kSize / 2), v = y % (kSize / 2);
            Color c = mix(plate * 0.9f, plate * 1.08f, grain.pixel(x, y).r);
            // Each panel slightly lighter towards its top-left: brushed plates catch the light unevenly.
            c = mix(c, plate * 1.12f, 0.25f * (1.0f - static_cast<float>(u + v) / kSize));
            // Seams lie only on the low edges of a panel, three pixels wide; the next panel, or
            // the next repeat of the texture, closes the other two sides.
            const bool seamLine = u < 3 || v < 3;
            const bool rivet =
                (u > 8 && u < 14 && (v > 8 && v < 14)) || (u > 114 && u < 120 && v > 114 && v < 120) ||
                (u > 8 && u < 14 && v > 114 && v < 120) || (u > 114 && u < 120 && v > 8 && v < 14);
            if (seamLine) {
                c = seam;
            } else if (rivet) {
                c = mix(seam, plate, 0.5f);
            }
            // The colour arithmetic above may change alpha too; this keeps the plates opaque.
            c.a = 1.0f;
            pixels.setPixel(x, y, c);
        }
    }
    return pixels;
}

Bitmap paintLava(std::uint32_t seed, int size) {
    // The painter needs a sensible minimum of pixels, so sizes under 16 are painted at 16.
    const int kSize = std::max(size, 16);
    const Bitmap& pools = greyNoise(kSize, seed, 3);
    const Bitmap& cracks = greyNoise(kSize, seed + 17, 9);
    const Bitmap& grain = greyNoise(kSize, seed + 31, 32);
    Bitmap pixels(kSize, kSize);
    const Color crust = engine::hexColor(0x2A0A05);
    const Color warm = engine::hexColor(0x7A1A06);
    const Color molten = engine::hexColor(0xFF5A0A);
    const Color hot = engine::hexColor(0xFFD06A);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float pool = pools.pixel(x, y).r;
            // Peaks at 1 where the noise is 0.5 and falls to 0 at both extremes, which traces
            // lines along the noise's middle level. The 14th power below thins them: noise of 0.45
            // gives 0.9 here, and only about 0.23 after the power.
            const float crack = 1.0f - std::abs(2.0f * cracks.pixel(x, y).r - 1.0f);
            // Pools start at noise 0.5 and are fully molten at 0.64, so 0.57 is half molten. The
            // hot core starts at 0.62, just before that, which avoids a flat ring between the two.
            const float heat = std::clamp((pool - 0.5f) / 0.14f, 0.0f, 1.0f);
            Color c = mix(crust, warm, grain.pixel(x, y).r * 0.8f);
            // Layers go from cold to hot, each covering the one before, so cracks vanish inside
            // the pools.
            c = mix(c, molten, std::pow(crack, 14.0f) * 0.9f);
            c = mix(c, molten, heat);
            c = mix(c, hot, std::clamp((pool - 0.62f) / 0.1f, 0.0f, 1.0f) * 0.8f);
            c.a = 1.0f;
            pixels.setPixel(x, y, c);
        }
    }
    return pixels;
}

Bitmap paintHazardStripes(const Color& a, const Color& b) {
    constexpr int kSize = 64;
    Bitmap pixels(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Each stripe is 16 pixels wide along a row. Four of them fit in 64, an even number,
            // so the colours still alternate across the edge when the texture repeats.
            pixels.setPixel(x, y, ((x + y) / (kSize / 4)) % 2 == 0 ? a : b);
        }
    }
    return pixels;
}

Bitmap paintPlanetBands(const Color& dark, const Color& light, std::uint32_t seed) {
    constexpr int kWidth = 256, kHeight = 128;
    // The noise is square, 256 on a side, and only its first 128 rows are read. Its width equals
    // the picture's, so the tiling noise also meets itself where the left and right edges join.
    const Bitmap& swirl = greyNoise(kWidth, seed, 8);
    Bitmap pixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float lat = static_cast<float>(y) / kHeight;
            const float wobble = (swirl.pixel(x, y).r - 0.5f) * 0.08f;
            // The product of the two sines lies within -1 and 1, so the weight lies within 0 and
            // 1. The wobble shifts the latitude by at most 0.04, bending the bands.
            const float bands =
                0.5f + 0.5f * std::sin((lat + wobble) * 38.0f) * std::sin((lat + wobble) * 11.0f);
            Color c = mix(dark, light, bands);
            c.a = 1.0f;
            pixels.setPixel(x, y, c);
        }
    }
    return pixels;
}

// The rink's lines over the ice, 1024 pixels across.
Bitmap paintRink(const Vec2& size) {
    constexpr int kWidth = 1024;
    // Keeps pixels about square: a 60 x 30 rink gets 512 rows. `size.x` is a divisor and must not
    // be zero.
    const int height = std::max(64, static_cast<int>(std::round(kWidth * size.y / size.x)));
    Bitmap pixels(kWidth, height);
    const float pixel = size.x / kWidth;
    const Color ice = engine::hexColor(0xF2F7FB);
    const Color red = engine::hexColor(0xD3232F);
    const Color blue = engine::hexColor(0x1D4FB8);
    const Bitmap& scratches = greyNoise(256, 11, 24);
    // Positions are in metres from the rink's centre. For a length of 60 the goal lines lie at
    // 28.4 and the blue lines at 9 on either side.
    const float halfX = size.x * 0.5f, goalLine = halfX - 1.6f, blueLine = halfX * 0.3f;
    const Vec2 faceOffs[4] = {{goalLine - 4.0f, size.y * 0.25f},
                              {goalLine - 4.0f, -size.y * 0.25f},
                              {-goalLine + 4.0f, size.y * 0.25f},
                              {-goalLine + 4.0f, -size.y * 0.25f}};
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            // Samples at the pixel's centre. The y axis is scaled by the real row count rather
            // than by `pixel`, since rounding or the minimum of 64 rows can make the two differ.
            const Vec2 p((static_cast<float>(px) + 0.5f) * pixel - halfX,
                         (static_cast<float>(py) + 0.5f) / static_cast<float>(height) * size.y -
                             size.y * 0.5f);
            const float grain = scratches.pixel(px % 256, py % 256).r;
            Color c = mix(ice, engine::hexColor(0xD8E6F2), grain * 0.6f);
            // Taking the absolute x draws both blue lines with one call. Paint order matters from
            // here on: later marks cover earlier ones, so the blue centre spot lies over the red
            // line.
            paint(c, blue, band(std::abs(p.x) - blueLine, 0.16f, pixel));
            paint(c, red, band(p.x, 0.16f, pixel));
            if (std::abs(p.y) < size.y * 0.45f) {
                paint(c, red, band(std::abs(p.x) - goalLine, 0.05f, pixel));
            }
            const float centre = glm::length(p);
            // A distance less a radius gives a ring, here of radius 2.2; the bare distance in the
            // next call gives a filled spot.
            paint(c, blue, band(centre - 2.2f, 0.05f, pixel));
            paint(c, blue, band(centre, 0.15f, pixel));
            for (const Vec2& spot : faceOffs) {
                const float d = glm::length(p - spot);
                paint(c, red, band(d - 2.0f, 0.05f, pixel));
                paint(c, red, band(d, 0.25f, pixel));
            }
            // The goal crease: a pale blue half disc in front of each goal.
            const Vec2 crease(std::abs(p.x) - goalLine, p.y);
            // Negative x here means the side towards the centre of the rink, which makes the disc
            // a half. At 0.8 the markings below still show faintly through it.
            if (crease.x < 0.0f && glm::length(crease) < 1.3f) {
                c = mix(c, engine::hexColor(0x8FC3EA), 0.8f);
            }
            pixels.setPixel(px, py, c);
        }
    }
    return pixels;
}

} // namespace

std::shared_ptr<Texture> ArenaTextures::windows(int columns, int rows, const Color& wall, const Color& lit,
                                                float litShare, std::uint32_t seed) {
    // The lambda captures by reference, which holds because paintedOnce calls it before returning
    // and does not keep it.
    return paintedOnce(argumentsOf({wall, lit}, {static_cast<double>(columns), static_cast<double>(rows),
                                                 litShare, static_cast<double>(seed)}),
                       [&] { return paintWindows(columns, rows, wall, lit, litShare, seed); });
}

std::shared_ptr<Texture> ArenaTextures::rinkMarkings(const Vec2& size) {
    return paintedOnce(argumentsOf({}, {size.x, size.y}), [&] { return paintRink(size); });
}

std::shared_ptr<Texture> ArenaTextures::metalPanels(const Color& plate, const Color& seam) {
    return paintedOnce(argumentsOf({plate, seam}), [&] { return paintMetalPanels(plate, seam); });
}

std::shared_ptr<Texture> ArenaTextures::lava(std::uint32_t seed, int size) {
    return paintedOnce(argumentsOf({}, {static_cast<double>(seed), static_cast<double>(size)}),
                       [&] { return paintLava(seed, size); });
}

std::shared_ptr<Texture> ArenaTextures::hazardStripes(const Color& a, const Color& b) {
    return paintedOnce(argumentsOf({a, b}), [&] { return paintHazardStripes(a, b); });
}

std::shared_ptr<Texture> ArenaTextures::planetBands(const Color& dark, const Color& light,
                                                    std::uint32_t seed) {
    return paintedOnce(argumentsOf({dark, light}, {static_cast<double>(seed)}),
                       [&] { return paintPlanetBands(dark, light, seed); });
}

} // namespace ka::content
