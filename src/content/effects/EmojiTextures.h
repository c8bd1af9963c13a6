#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/Texture.h"

#include <array>
#include <memory>

namespace ka::content {

// The faces a fighter can pop over its head.
enum class EmojiFace {
    Grin,     // happy closed eyes and a wide open grin
    Heart,    // red heart eyes and a smile
    StarEyes, // star eyes and an open grin
    Dizzy,    // spiral eyes and a gasping mouth
    Skull,    // a bone-white skull
    Angry,    // a red face with knitted brows and a frown
};

// Emoji pictures drawn from signed-distance shapes (circles, ellipses, arcs, hearts, stars) with
// anti-aliased edges and a dark outline, so that they read over any sky. Straight (not premultiplied)
// RGBA; the clear pixels carry the outline's colour so that blending toward them never rims a face
// in a foreign colour.
class EmojiTextures {
public:
    // The side of the shared textures in pixels.
    static constexpr int kSize = 128;
    // Every face, in declaration order.
    static constexpr std::array<EmojiFace, 6> kAllFaces{EmojiFace::Grin,     EmojiFace::Heart,
                                                        EmojiFace::StarEyes, EmojiFace::Dizzy,
                                                        EmojiFace::Skull,    EmojiFace::Angry};

    // The shared kSize texture of this face; every face is drawn once, on the first call.
    static std::shared_ptr<engine::Texture> texture(EmojiFace face);
    // A new drawing of the face, `size` pixels square (clamped to 8..1024).
    static engine::Bitmap draw(EmojiFace face, int size = kSize);
};

} // namespace ka::content
