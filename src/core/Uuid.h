#pragma once

#include <string>
#include <string_view>

namespace ka {

// Random identifiers in the standard version-4 UUID form: 36 characters, lowercase hexadecimal digits
// in groups of 8-4-4-4-12 joined by hyphens, the version digit 4 and the variant bits 10. The bits
// come from the game's one seedable random generator, so a seeded run makes the same ids.
class Uuid {
public:
    Uuid() = delete;

    // A fresh version-4 UUID text.
    static std::string NewV4();
    // Whether `text` has the 8-4-4-4-12 form of lowercase hexadecimal digits (any version).
    static bool IsUuidText(std::string_view text);
};

} // namespace ka
