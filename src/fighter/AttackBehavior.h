#pragma once

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/math/Math.h"

namespace ka {

// Sits on the attack states of a fighter's animation state machine and picks which attack variant
// plays each time one of them is entered.
class AttackBehavior : public engine::StateMachineBehaviour {
public:
    // The variant is drawn from RangeRandom.x (inclusive) to RangeRandom.y (exclusive).
    glm::ivec2 RangeRandom{0, 0};

    // Sets the integer "AttackType" to a uniform draw from [x, y) (x itself when the range is empty).
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

} // namespace ka
