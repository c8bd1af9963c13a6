/*
 * Keeps one row of bits per layer, in which bit b of row a says whether the pair collides; set
 * writes both rows of a pair, so a lookup needs to read only one.
 */
#include "platform/physics/LayerMatrix.h"

#include "platform/log/Log.h"

#include <fmt/format.h>

namespace engine {
namespace {

bool validLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

} // namespace

LayerMatrix::LayerMatrix() {
    m_rows.fill(~std::uint32_t{0});
}

void LayerMatrix::set(int a, int b, bool collides) {
    if (!validLayer(a) || !validLayer(b)) {
        Log::error(fmt::format("Layer collision ignored: layers must be 0..31, got {} and {}", a, b));
        return;
    }
    // set(3, 5, false) clears bit 5 of row 3 and bit 3 of row 5.
    if (collides) {
        m_rows[a] |= layerBit(b);
        m_rows[b] |= layerBit(a);
    } else {
        m_rows[a] &= ~layerBit(b);
        m_rows[b] &= ~layerBit(a);
    }
}

bool LayerMatrix::collides(int a, int b) const {
    return validLayer(a) && validLayer(b) && (m_rows[a] & layerBit(b)) != 0;
}

std::uint32_t LayerMatrix::mask(int layer) const {
    return validLayer(layer) ? m_rows[layer] : 0;
}

} // namespace engine
