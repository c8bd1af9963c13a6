#pragma once

#include <cstdint>
#include <string_view>

namespace ka {

// The game's scenes: the lobby and the four maps. A value's name is its scene's name.
enum class Scene : std::int32_t {
    Main = 0,
    Rooftop = 1,
    Hockey = 2,
    Space = 3,
    Volcano = 4,
};

// The scene's name ("Main", "Rooftop", ...); empty for a value outside the list.
std::string_view SceneName(Scene scene);

} // namespace ka
