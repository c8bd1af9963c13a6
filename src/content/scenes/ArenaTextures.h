#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>

namespace ka::content {

// The small generated pictures the arenas are painted with. Each is made afresh on every call (a
// map builds the ones it uses once and shares them between its materials).
class ArenaTextures {
public:
    // A facade of `columns` x `rows` windows on `wall`, about `litShare` of them lit in `lit` and the
    // rest dark glass; the pattern is fixed by `seed` and tiles.
    static std::shared_ptr<engine::Texture> windows(int columns, int rows, const engine::Color& wall,
                                                    const engine::Color& lit, float litShare,
                                                    std::uint32_t seed);
    // The markings of an ice rink of `size` metres (x along the rink, y across): white ice with the
    // red centre and goal lines, the blue lines and the face-off circles, mapped 0..1 over the rink.
    static std::shared_ptr<engine::Texture> rinkMarkings(const engine::Vec2& size);
    // Square metal panels with dark seams and rivets, one panel per half of the picture.
    static std::shared_ptr<engine::Texture> metalPanels(const engine::Color& plate,
                                                        const engine::Color& seam);
    // Glowing molten rock, `size` pixels square: pools of melt between plates of crust split by
    // glowing cracks, tiling.
    static std::shared_ptr<engine::Texture> lava(std::uint32_t seed, int size = 512);
    // Diagonal warning stripes alternating `a` and `b`, tiling.
    static std::shared_ptr<engine::Texture> hazardStripes(const engine::Color& a, const engine::Color& b);
    // Horizontal cloud bands of a gas giant between `dark` and `light`, wrapping round a sphere.
    static std::shared_ptr<engine::Texture> planetBands(const engine::Color& dark, const engine::Color& light,
                                                        std::uint32_t seed);
};

} // namespace ka::content
