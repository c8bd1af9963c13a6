#pragma once

#include "fighter/SkinTypes.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

#include <array>

namespace ka::content {

// One weapon model template: an object drawn by a MeshRenderer, with a trigger collider
// (on Layers::Weapon) over its striking part on the same object, so that a hit-box component put on
// the template receives the trigger's entries in every copy. The model's grip is at its origin and
// the weapon extends along its +Y; the fighter's weapon hand is turned so that +Y points along the
// forearm and a little forward, as if the fist held it.
struct WeaponTemplate {
    WeaponInfo info;
    engine::GameObject* model = nullptr;
    engine::Collider* hitBox = nullptr;
};

// The weapon templates of one fighter. The holder is inactive, so the templates neither draw nor
// collide; the templates themselves are active, so their copies are.
struct WeaponTemplates {
    engine::GameObject* holder = nullptr;
    // In WeaponName order: a hockey stick (the blade strikes), a sword (the whole blade) and a mace
    // (the spiked head).
    std::array<WeaponTemplate, 3> weapons;
};

// Builds the holder "WeaponModels" under `parent` and the three templates in it.
WeaponTemplates buildWeaponTemplates(engine::Transform* parent);

} // namespace ka::content
