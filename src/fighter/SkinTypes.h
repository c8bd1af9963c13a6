#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

// Appearance identifiers; stored as their integer values, so the numbers never change.
enum class SkinName : int {
    Luffy = 0,
    Hockey = 1,
    Hockey01 = 2,
    Hockey02 = 3,
    Hockey03 = 4,
    Hockey_Shoes = 5,
    Hitman = 6,
    Spiderman = 7,
};
inline constexpr int kSkinCount = 8;

enum class WeaponName : int {
    None = -1,
    Hockey = 0,
    Sword = 1,
    Mace = 2,
};

// The value's name as the store keys and analytics parameters spell it ("Hockey01", "Sword").
std::string_view toString(SkinName name);
std::string_view toString(WeaponName name);

// What one renderer slot wears in a skin; a part without a mesh leaves its slot unchanged.
struct SkinPart {
    std::string Name;
    std::shared_ptr<engine::Mesh> Mesh;
    std::vector<std::shared_ptr<engine::Material>> Materials;
};

// One skin: part i dresses renderer slot i of the fighter.
struct SkinInfo {
    SkinName Name = SkinName::Luffy;
    std::vector<SkinPart> Skins;
};

// One weapon: the template (kept inactive) of the model held in the hand.
struct WeaponInfo {
    WeaponName Name = WeaponName::None;
    engine::Ref<engine::GameObject> Model;
};

} // namespace ka
