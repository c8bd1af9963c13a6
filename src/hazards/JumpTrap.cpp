#include "hazards/JumpTrap.h"

#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace ka {
namespace {

// More than any stun threshold: a pad stuns at once unless the fighter is stunned or in its grace.
constexpr int kStunHitAmount = 10000;

} // namespace

void JumpTrap::Awake() {
    // The pad's shake is made from a trigger report, inside the physics system's step. Were that the
    // first tween of the run, the engine would insert the tween system ahead of the physics while it
    // walks its systems, and the physics would step twice in that frame.
    engine::Engine::current().system<engine::TweenSystem>();
}

void JumpTrap::OnStart(engine::Collider& other) {
    if (other.attachedRigidbody() == nullptr) {
        return;
    }
    if (RagdollController* fighter = other.gameObject().getComponent<RagdollController>()) {
        fighter->FreezeMove(m_FreezeDuration, true, false, nullptr);
        engine::Rigidbody* root = fighter->GetRootPhysic();
        if (root != nullptr) {
            root->setVelocity(engine::Vec3(0.0f));
            root->setAngularVelocity(engine::Vec3(0.0f));
        }
        fighter->StunHit(kStunHitAmount);
        if (root != nullptr) {
            root->addForce(m_Direction * m_Force, engine::ForceMode::Impulse);
        }
    }
    ActiveBlock(true);
    Shake();
}

void JumpTrap::OnReactive() {
    ActiveBlock(false);
}

void JumpTrap::ActiveBlock(bool isActive) {
    for (const engine::Ref<engine::GameObject>& block : Blocks) {
        if (block) {
            block->setActive(isActive);
        }
    }
}

void JumpTrap::Shake() {
    if (!m_Target) {
        return;
    }
    engine::Transform& target = m_Target->transform();
    // A pad that re-arms before its last shake ended would otherwise start shaking from a shaken
    // pose, and the pad would creep away from its place.
    engine::Tweens::kill(target, true);
    engine::Tweens::shakePosition(target, m_Duration, m_Strength, m_Vibrato, m_Randomness, true,
                                  engine::ShakeRandomness::Harmonic);
}

} // namespace ka
