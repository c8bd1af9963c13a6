/*
 * Draws a new attack variant on each state entry and hands it to the animator as an integer
 * parameter.
 */
#include "fighter/AttackBehavior.h"

#include "platform/animation/Animator.h"
#include "platform/random/Random.h"

namespace ka {

namespace {
constexpr int kAttackType = engine::animatorHash("AttackType");
}

void AttackBehavior::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/) {
    animator.setInteger(kAttackType, engine::Random::range(RangeRandom.x, RangeRandom.y));
}

} // namespace ka
