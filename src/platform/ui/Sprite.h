#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A picture that images show: a name (what menus and tests compare), a colour and optional RGBA
// pixels. Sprites are immutable once made and shared between every image that shows them; a sprite
// without pixels is a plain block of its colour.
struct Sprite {
    std::string name;
    Vec4 color{1.0f};
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows from the top; empty for a plain colour.
    std::vector<std::uint8_t> rgba;

    // A shared sprite of one colour.
    static std::shared_ptr<const Sprite> solid(std::string name, const Vec4& color) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(name);
        sprite->color = color;
        return sprite;
    }
};

using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace engine
