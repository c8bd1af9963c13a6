/*
 * Turns a nation into text; a value outside the five enumerators, such as 7, falls past the switch
 * and returns "7".
 */
#include "core/National.h"

namespace ka {

std::string toString(National national) {
    switch (national) {
    case National::Vietnamese:
        return "Vietnamese";
    case National::China:
        return "China";
    case National::Germany:
        return "Germany";
    case National::Japan:
        return "Japan";
    case National::England:
        return "England";
    }
    return std::to_string(static_cast<std::int32_t>(national));
}

} // namespace ka
