#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The stable identifier of a parameter or state name: the 32-bit FNV-1a hash of its bytes, returned
// as an int so that game code can keep identifiers in plain int fields. Usable at compile time.
constexpr int animatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace engine
