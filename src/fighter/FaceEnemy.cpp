/*
 * Each frame, aims a standing fighter at the closest living body in its reach detector's list.
 * Update first rules out the states in which the fighter must not be turned, then NearestInReach
 * scans the list that AutoAttack maintains, without changing it.
 */
#include "fighter/FaceEnemy.h"

#include "fighter/AutoAttack.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

#include <glm/glm.hpp>
#include <limits>

namespace ka {

void FaceEnemy::Update() {
    Movement* movement = m_Movement.get();
    if (movement == nullptr || !movement->CanMove || movement->IsWalking()) {
        return;
    }
    const RagdollController* self = movement->m_Controller.get();
    if (self == nullptr || self->IsDeath() || self->IsStuning() || self->IsUsingSkill()) {
        return;
    }
    if (const engine::Transform* enemy = NearestInReach()) {
        // Enemy minus own position gives a vector pointing from this object toward the enemy; its
        // length is not normalised here.
        movement->FaceDirection(enemy->position() - transform().position());
    }
}

const engine::Transform* FaceEnemy::NearestInReach() const {
    if (!m_Reach) {
        return nullptr;
    }
    const engine::Vec3 at = transform().position();
    const engine::Transform* nearest = nullptr;
    // Starting at infinity lets the first usable body win, and the strict comparison below keeps
    // the earlier entry on a tie.
    float best = std::numeric_limits<float>::infinity();
    for (const auto& entry : m_Reach->colliders) {
        const engine::Collider* body = entry.get();
        // Bodies can be destroyed while still listed, so dead references are skipped here.
        if (body == nullptr) {
            continue;
        }
        // A fighter that died in a kill zone is not purged from the list (no death is announced).
        const auto* fighter = body->gameObject().getComponent<RagdollController>();
        // A body without a RagdollController on its object stays a candidate.
        if (fighter != nullptr && fighter->IsDeath()) {
            continue;
        }
        const float distance = glm::distance(at, body->transform().position());
        if (distance < best) {
            best = distance;
            nearest = &body->transform();
        }
    }
    return nearest;
}

} // namespace ka
