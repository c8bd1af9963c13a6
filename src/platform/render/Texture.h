#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/Color.h"
#include "platform/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// How a texture is sampled.
struct TextureOptions {
    // Up close: Nearest keeps texels sharp (checkers, pixel art), Linear blends them. From afar the
    // texture is always blended, through its mipmaps when it has them, so patterns do not shimmer.
    enum class Filter { Nearest, Linear };
    enum class Wrap { Repeat, Clamp };
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;
};

// An RGBA image for materials and particles, made from pixels the code generates. Shared through
// std::shared_ptr; the renderer uploads it on first use and again after update().
class Texture {
public:
    using Options = TextureOptions;
    using Filter = TextureOptions::Filter;
    using Wrap = TextureOptions::Wrap;

    explicit Texture(Bitmap pixels, Options options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture of `width` x `height` RGBA bytes (rows from the top), or null with an error logged
    // when the sizes are not positive or the byte count does not match them.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               Options options = {});
    // A texture of this bitmap, or null with an error logged when it is empty.
    static std::shared_ptr<Texture> fromBitmap(Bitmap pixels, Options options = {});

    // A `size` square of `cells` x `cells` squares alternating `a` and `b` (sharp up close).
    static std::shared_ptr<Texture> checker(int size, int cells, const Color& a, const Color& b);
    // A `size` square of `count` horizontal bands alternating `a` and `b` (vertical when asked).
    static std::shared_ptr<Texture> stripes(int size, int count, const Color& a, const Color& b,
                                            bool vertical = false);
    // Seamlessly tiling value noise between `low` and `high`, `cells` blobs across, fixed by `seed`.
    static std::shared_ptr<Texture> noise(int size, const Color& low, const Color& high,
                                          std::uint32_t seed = 1, int cells = 8);
    // A white dot whose alpha falls smoothly to zero at the edge (particles).
    static std::shared_ptr<Texture> softDot(int size = 64);
    // A white sparkle with `points` rays and a bright core, alpha-shaped (particles).
    static std::shared_ptr<Texture> star(int size = 64, int points = 4);

    // The pixels, their size and how they are sampled.
    const Bitmap& bitmap() const { return m_pixels; }
    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }
    const Options& options() const { return m_options; }
    // Replaces the pixels (an empty bitmap is refused with an error logged).
    void update(Bitmap pixels);
    // Increases with every change of the pixels; the renderer re-uploads when it differs.
    std::uint64_t version() const { return m_version; }

    // The GL texture a renderer cached for this texture (null until first used); the renderer
    // replaces it, the texture only drops it.
    GpuResource* gpuResource() const { return m_gpu.get(); }
    void setGpuResource(std::unique_ptr<GpuResource> resource) const;

private:
    Bitmap m_pixels;
    Options m_options;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

} // namespace engine
