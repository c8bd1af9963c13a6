#pragma once

#include "platform/scene/Object.h"

#include <utility>

namespace ka {

class RagdollController;

// One per-target hit cooldown record of an attacking fighter: the target and the earliest game time
// at which the attacker may hit it again.
struct Attacker {
    // Takes the target and its next allowed hit time, in this order.
    Attacker(engine::Ref<RagdollController> ragdoll, float nextAttackTime)
        : Ragdoll(std::move(ragdoll)), NextAttackTime(nextAttackTime) {}

    engine::Ref<RagdollController> Ragdoll;
    float NextAttackTime;
};

} // namespace ka
