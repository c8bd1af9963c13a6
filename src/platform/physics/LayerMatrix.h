#pragma once

#include "platform/scene/GameObject.h"

#include <array>
#include <cstdint>

namespace engine {

// Which of the 32 layers collide with which; symmetric, every pair colliding by default.
class LayerMatrix {
public:
    // Every pair of layers collides.
    LayerMatrix();

    // Sets whether layers `a` and `b` collide; out-of-range layers are logged and ignored.
    void set(int a, int b, bool collides);
    // Whether layers `a` and `b` collide; false for out-of-range layers.
    bool collides(int a, int b) const;
    // Bit mask of the layers that collide with `layer`; 0 for an out-of-range layer.
    std::uint32_t mask(int layer) const;

private:
    std::array<std::uint32_t, kLayerCount> m_rows;
};

// Bit of a layer inside a layer mask; `layer` must be 0..31 (not checked).
inline std::uint32_t layerBit(int layer) {
    return std::uint32_t{1} << static_cast<unsigned>(layer);
}

// True when `layer` is one of the layers in `layerMask`; `layer` must be 0..31 (not checked).
inline bool inLayerMask(int layer, int layerMask) {
    return (static_cast<std::uint32_t>(layerMask) & layerBit(layer)) != 0;
}

// A mask with every layer.
inline constexpr int kAllLayers = ~0;

} // namespace engine
