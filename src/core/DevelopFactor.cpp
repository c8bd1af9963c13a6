/*
 * Converts growth classes to text through a switch over the enumerators.
 */
#include "core/DevelopFactor.h"

namespace ka {

std::string toString(DevelopFactor factor) {
    switch (factor) {
    case DevelopFactor::VerySlow:
        return "VerySlow";
    case DevelopFactor::Slow:
        return "Slow";
    case DevelopFactor::Medium:
        return "Medium";
    case DevelopFactor::Fast:
        return "Fast";
    case DevelopFactor::VeryFast:
        return "VeryFast";
    }
    // Reached only for values without an enumerator; 7, for example, gives "7".
    return std::to_string(static_cast<std::int32_t>(factor));
}

} // namespace ka
