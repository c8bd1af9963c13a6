/*
 * Sets off a trap by releasing a random stun source, or by stunning directly when it has none.
 * Awake prunes the list once, OnStart picks curSource from what is left, and the ReUse coroutine,
 * timed against the rest that BaseTrap begins, shrinks that source and returns it.
 */
#include "hazards/StunTrap.h"

#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace ka {
namespace {

constexpr int kStunHitAmount = 100;

} // namespace

void StunTrap::Awake() {
    // The shrink can be made from a trigger report; see JumpTrap::Awake.
    engine::Engine::current().system<engine::TweenSystem>();
    ClearDisable();
}

void StunTrap::ClearDisable() {
    std::erase_if(Sources, [](const engine::Ref<StunSource>& source) {
        // Tests the source's own object, not its meshes, so a source that waits hidden stays in
        // the list.
        return source == nullptr || !source->gameObject().activeInHierarchy();
    });
}

void StunTrap::OnStart(engine::Collider& other) {
    if (!Sources.empty()) {
        curSource =
            Sources[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(Sources.size())))];
        if (curSource) {
            curSource->ActivePhysic(true);
        }
        if (reset) {
            startCoroutine(ReUse());
        }
        // With sources in the list, touching the trap stuns nobody by itself; that is left to what
        // the released source meets.
        return;
    }
    if (RagdollController* fighter = other.gameObject().getComponent<RagdollController>()) {
        fighter->StunHit(kStunHitAmount);
    }
}

engine::Coroutine StunTrap::ReUse() {
    // With a rest of 5 seconds and a scaleDuration of 1, the shrink starts after 4 and ends as the
    // trap re-arms. A scaleDuration as long as the rest or longer starts it without a wait.
    const float wait = DeactiveDuration - scaleDuration;
    if (wait > 0.0f) {
        co_await engine::WaitForSeconds{wait};
    }
    // The source may have been destroyed during the wait.
    if (!curSource) {
        co_return;
    }
    // The tween may outlive this trap; the handle tells its completion whether the trap is still there.
    engine::Ref<StunTrap> self(this);
    engine::Tweens::scaleTo(curSource->transform(), engine::Vec3(0.0f), scaleDuration)
        .setEase(ease)
        .onComplete([self] {
            if (self && self->curSource) {
                self->curSource->ReUse();
            }
        });
}

} // namespace ka
