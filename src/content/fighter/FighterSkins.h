#pragma once

#include "fighter/SkinTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ka::content {

// The fighter's renderer slots, in slot order: a skin's part i dresses slot i. The first eleven are
// the physical limbs (the order of FighterBone); hands and feet ride on the lower arms and legs.
enum class FighterSlot {
    Hips,
    Torso,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    HandL,
    HandR,
    FootL,
    FootR,
};

inline constexpr std::size_t kFighterSlotCount = 15;

// Every skin, one per SkinName value in value order, each with a part (mesh and one material per
// submesh) for every slot. The looks: Luffy (straw hat, red open vest, blue shorts, sandals), four
// hockey players in team colours (striped jerseys and socks, helmets or a goalie mask, skates),
// Hockey_Shoes (a hockey kit with big sneakers instead of skates), Hitman (black suit, red tie,
// bald head) and Spiderman (red and blue suit, masked, spider on the chest).
//
// Meshes and materials are made anew on each call and shared by the skins of that call; a scene
// builds them once and hands the same list to all its fighters.
std::vector<std::shared_ptr<const SkinInfo>> buildFighterSkins();

} // namespace ka::content
