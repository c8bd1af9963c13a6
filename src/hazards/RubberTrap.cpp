/*
 * Stuns a fighter on contact and pushes its root body straight away from a source point, with the
 * direction worked out from positions at the moment of contact.
 */
#include "hazards/RubberTrap.h"

#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace ka {
namespace {

constexpr float kSamePoint = 0.00001f;
constexpr int kStunHitAmount = 1000;

} // namespace

void RubberTrap::Awake() {
    if (!m_Source) {
        m_Source = &transform();
    }
}

void RubberTrap::OnStart(engine::Collider& other) {
    RagdollController* fighter = other.gameObject().getComponent<RagdollController>();
    if (fighter == nullptr) {
        return;
    }
    fighter->StunHit(kStunHitAmount);
    const engine::Vec3 direction = CalcForceDirection(other.transform());
    if (engine::Rigidbody* root = fighter->GetRootPhysic()) {
        root->addForce(direction * force, engine::ForceMode::Impulse);
    }
}

engine::Vec3 RubberTrap::CalcForceDirection(const engine::Transform& target) const {
    // Awake fills an empty m_Source, so this fallback covers a source that has gone since then.
    const engine::Vec3 from = m_Source ? m_Source->position() : transform().position();
    const engine::Vec3 offset = target.position() - from;
    const float distance = glm::length(offset);
    // Guards the division below from a zero length. Otherwise an offset of (3, 0, 4) has length 5
    // and gives (0.6, 0, 0.8).
    if (distance <= kSamePoint) {
        return engine::Vec3(0.0f);
    }
    return offset / distance;
}

} // namespace ka
