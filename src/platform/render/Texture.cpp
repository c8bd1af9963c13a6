/*
 * Builds RGBA pixel images on the CPU, from caller data or by computing each pixel, and wraps them
 * in shared Texture objects. The factories that take pixels refuse impossible sizes with a logged
 * error and null, while the generators clamp their arguments and so always return a texture.
 * Nothing here makes a GL call: update() swaps the pixels and raises the version, leaving the
 * cached GPU resource in place until setGpuResource() replaces it.
 */
#include "platform/render/Texture.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// Longest side in pixels. It also keeps the generators' integer products small: 8191 * 8192 is
// about 67 million, well inside an int.
constexpr int kMaximumSize = 8192;

int clampSize(int size) {
    return std::clamp(size, 1, kMaximumSize);
}

// Integer hash of a lattice point, so noise depends only on the seed, never on the game's random
// sequence.
float latticeValue(int x, int y, std::uint32_t seed) {
    // The casts to unsigned make the multiplications wrap instead of overflowing. The shifts below
    // fold high bits into the low ones, which are the ones kept at the end.
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result spans 0 to 1 with both ends included.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Smoothly interpolated lattice values with the lattice wrapped every `period` cells.
float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int ix, int iy) {
        // % keeps the sign of its left side, hence the second step: with a period of 8, -1 becomes
        // 7 and 8 becomes 0. The period must not be zero.
        return latticeValue(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    // Smoothstep weights have zero slope at both ends, so neighbouring cells join without a
    // visible crease; 0.25 becomes about 0.156.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// A white bitmap whose alpha is `shape` of the offset from the centre, in units of the radius.
template <typename Shape>
Bitmap alphaShape(int size, Shape shape) {
    Bitmap pixels(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, which keeps the shape symmetric: at size 4 the columns lie at
            // -0.75, -0.25, 0.25 and 0.75. Corners can lie beyond radius 1, so a shape has to
            // handle that too.
            const Vec2 offset((static_cast<float>(x) + 0.5f - half) / half,
                              (static_cast<float>(y) + 0.5f - half) / half);
            pixels.setPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::clamp(shape(offset), 0.0f, 1.0f)));
        }
    }
    return pixels;
}

} // namespace

Texture::Texture(Bitmap pixels, Options options) : m_pixels(std::move(pixels)), m_options(options) {}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             Options options) {
    // Must come before the byte count, where a negative side would turn into a huge unsigned
    // number.
    if (width <= 0 || height <= 0 || width > kMaximumSize || height > kMaximumSize) {
        Log::error(fmt::format("Texture::fromPixels: a {}x{} texture is not possible", width, height));
        return nullptr;
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (rgba.size() != expected) {
        Log::error(fmt::format("Texture::fromPixels: {}x{} RGBA needs {} bytes, got {}", width, height,
                               expected, rgba.size()));
        return nullptr;
    }
    Bitmap pixels(width, height);
    // Replaces the bitmap's own storage without copying. The length check above is what keeps the
    // buffer in step with the width and height.
    pixels.bytes() = std::move(rgba);
    return std::make_shared<Texture>(std::move(pixels), options);
}

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap pixels, Options options) {
    if (pixels.empty() || pixels.width() > kMaximumSize || pixels.height() > kMaximumSize) {
        Log::error(fmt::format("Texture::fromBitmap: a {}x{} texture is not possible", pixels.width(),
                               pixels.height()));
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(pixels), options);
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, const Color& a, const Color& b) {
    size = clampSize(size);
    cells = std::clamp(cells, 1, size);
    Bitmap pixels(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing spreads a remainder over the cells: size 8 with 3 cells
            // gives widths 3, 3 and 2. With an odd count, like colours meet where the texture
            // repeats.
            const bool even = ((x * cells / size) + (y * cells / size)) % 2 == 0;
            pixels.setPixel(x, y, even ? a : b);
        }
    }
    return std::make_shared<Texture>(std::move(pixels), Options{Filter::Nearest, Wrap::Repeat, true});
}

std::shared_ptr<Texture> Texture::stripes(int size, int count, const Color& a, const Color& b,
                                          bool vertical) {
    size = clampSize(size);
    // No more bands than pixels, so each band is at least one pixel wide.
    count = std::clamp(count, 1, size);
    Bitmap pixels(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int along = vertical ? x : y;
            pixels.setPixel(x, y, (along * count / size) % 2 == 0 ? a : b);
        }
    }
    return std::make_shared<Texture>(std::move(pixels));
}

std::shared_ptr<Texture> Texture::noise(int size, const Color& low, const Color& high, std::uint32_t seed,
                                        int cells) {
    size = clampSize(size);
    cells = std::clamp(cells, 1, size);
    Bitmap pixels(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float value = 0.0f, weight = 0.0f, amplitude = 1.0f;
            int period = cells;
            // Three octaves, each with a doubled period so the sum still tiles.
            for (int octave = 0; octave < 3; ++octave) {
                // Maps the whole width onto exactly `period` lattice cells, so the pixel after the
                // last would land on the wrapped first cell and the edges meet. Size 64 with 8
                // cells gives 8 pixels per cell, then 4, then 2.
                const float scale = static_cast<float>(period) / static_cast<float>(size);
                // The seed offset gives each octave its own lattice values.
                value += amplitude * valueNoise(static_cast<float>(x) * scale, static_cast<float>(y) * scale,
                                                period, seed + static_cast<std::uint32_t>(octave) * 7919u);
                weight += amplitude;
                amplitude *= 0.5f;
                period *= 2;
            }
            // The weights add up to 1 + 0.5 + 0.25 = 1.75; dividing by them brings the sum back to
            // 0 to 1 for the mix.
            pixels.setPixel(x, y, glm::mix(low, high, value / weight));
        }
    }
    return std::make_shared<Texture>(std::move(pixels));
}

std::shared_ptr<Texture> Texture::softDot(int size) {
    return std::make_shared<Texture>(alphaShape(clampSize(size),
                                                [](const Vec2& offset) {
                                                    // One minus the squared distance, cut off at zero so
                                                    // the corners stay transparent rather than turning
                                                    // positive again when squared. Halfway out the alpha
                                                    // is 0.75 * 0.75, about 0.56.
                                                    const float fade =
                                                        std::max(0.0f, 1.0f - glm::dot(offset, offset));
                                                    return fade * fade;
                                                }),
                                     Options{Filter::Linear, Wrap::Clamp, true});
}

std::shared_ptr<Texture> Texture::star(int size, int points) {
    points = std::clamp(points, 2, 16);
    return std::make_shared<Texture>(
        alphaShape(clampSize(size),
                   [points](const Vec2& offset) {
                       const float r = glm::length(offset);
                       const float angle = std::atan2(offset.y, offset.x);
                       // Peaks once every full turn / points: 4 points give rays at 0, 90, 180 and
                       // 270 degrees and nothing at 45. The high power narrows them.
                       const float ray =
                           std::pow(std::abs(std::cos(angle * static_cast<float>(points) * 0.5f)), 24.0f);
                       const float reach = std::max(0.0f, 1.0f - r);
                       // A tight round core plus rays that fade out at the radius. At the very
                       // centre the sum would be 2, which alphaShape clamps to 1.
                       return std::exp(-r * r * 18.0f) + ray * reach * reach;
                   }),
        Options{Filter::Linear, Wrap::Clamp, true});
}

void Texture::update(Bitmap pixels) {
    if (pixels.empty()) {
        Log::error("Texture::update: an empty bitmap is not a texture; the old pixels stay");
        return;
    }
    m_pixels = std::move(pixels);
    // Raised only after an accepted change, so a refused bitmap triggers no new upload.
    m_version++;
}

void Texture::setGpuResource(std::unique_ptr<GpuResource> resource) const {
    // Possible in a const method because m_gpu is mutable; the assignment destroys any resource
    // held before.
    m_gpu = std::move(resource);
}

} // namespace engine
