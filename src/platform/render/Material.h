#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// How a surface looks: its colour and texture, how light falls on it, whether it glows, blends or
// shows both sides. Shared between renderers through std::shared_ptr: changing one changes every
// renderer that uses it (a skin that wants its own colour makes its own material).
struct Material {
    enum class Shading {
        Toon,  // light in two hard-ish bands, readable on a small screen
        Lit,   // smooth diffuse light with a small highlight
        Unlit, // the colour as it is (effects, markers)
    };

    Material() = default;
    // A material of this colour and shading, everything else at its default.
    explicit Material(const Color& color, Shading how = Shading::Toon) : baseColor(color), shading(how) {}

    // A new shared material of this colour.
    static std::shared_ptr<Material> create(const Color& color, Shading how = Shading::Toon) {
        return std::make_shared<Material>(color, how);
    }
    // A new shared material with the same settings (and the same texture).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    // Multiplies the texture and the vertex colours; its alpha is the opacity when transparent.
    Color baseColor{1.0f};
    std::shared_ptr<Texture> texture;
    // How often the texture repeats over the mesh's uv range.
    Vec2 textureScale{1.0f};
    // Added to the texture coordinates after the scale, in repeats of the texture (a texture that
    // scrolls moves this).
    Vec2 textureOffset{0.0f};
    // Added on top of the lit colour and not darkened by shadow (rgb; alpha unused).
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    Shading shading = Shading::Toon;
    // Light along the silhouette, strongest where the surface turns away from the camera.
    Color rimColor{1.0f};
    float rimStrength = 0.25f;
    float rimPower = 3.0f;
    // Alpha-blended: drawn after every opaque surface, farthest first, and casting no shadow.
    bool transparent = false;
    // Both faces drawn (leaves, flags, planes seen from below).
    bool doubleSided = false;
};

} // namespace engine
