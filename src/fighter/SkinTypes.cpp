/*
 * Maps skin and weapon identifiers to fixed names, returned as views of string literals that stay
 * valid for the whole run.
 */
#include "fighter/SkinTypes.h"

namespace ka {

std::string_view toString(SkinName name) {
    switch (name) {
    case SkinName::Luffy:
        return "Luffy";
    case SkinName::Hockey:
        return "Hockey";
    case SkinName::Hockey01:
        return "Hockey01";
    case SkinName::Hockey02:
        return "Hockey02";
    case SkinName::Hockey03:
        return "Hockey03";
    case SkinName::Hockey_Shoes:
        return "Hockey_Shoes";
    case SkinName::Hitman:
        return "Hitman";
    case SkinName::Spiderman:
        return "Spiderman";
    }
    // Reached only by a number without an enumerator, such as 8 cast to SkinName; gives an empty
    // view.
    return {};
}

std::string_view toString(WeaponName name) {
    switch (name) {
    case WeaponName::None:
        return "None";
    case WeaponName::Hockey:
        return "Hockey";
    case WeaponName::Sword:
        return "Sword";
    case WeaponName::Mace:
        return "Mace";
    }
    // WeaponName::None yields "None", so empty means an unlisted number.
    return {};
}

} // namespace ka
