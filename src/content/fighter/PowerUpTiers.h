#pragma once

#include "platform/scene/GameObject.h"

#include <vector>

namespace ka::content {

// One kill-streak tier of a fighter: an object under the tier parent for the tier component, the
// aura it shows while in force and the weapon trail it can show during the spin. Both effects are
// built inactive; the kill counts and bonuses are the suggested authoring for the tier component.
struct PowerUpTier {
    engine::GameObject* object = nullptr;
    // An aura of particles round the fighter, fiercer with every tier.
    engine::GameObject* vfx = nullptr;
    // Particles shed along the weapon, left behind in the world as it sweeps.
    engine::GameObject* trail = nullptr;
    int killAmount = 0;
    float forceBonus = 0.0f;
};

// Three tiers of rising force, in order, under `tierParent`: golden sparks from 1 kill (+20 knock-back),
// flames from 3 kills (+40), violet stars from 5 kills (+70). Each trail hangs below `weaponHand`,
// half-way along the weapon, so that it follows the swing. A tier's trail is shown only when the
// tier component switches trails (not "always trail"): as built, the trails stay hidden.
std::vector<PowerUpTier> buildPowerUpTiers(engine::Transform* tierParent, engine::Transform* weaponHand);

} // namespace ka::content
