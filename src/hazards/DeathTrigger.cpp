#include "hazards/DeathTrigger.h"

#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace ka {

void DeathTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!engine::inLayerMask(other.gameObject().layer(), detectLayer)) {
        return;
    }
    RagdollController* fighter = other.gameObject().getComponent<RagdollController>();
    // The winner of a decided match falls on, unharmed: the result stands.
    if (fighter == nullptr || !fighter->CanDie()) {
        return;
    }
    RagdollController* killer = fighter->Killer.get();
    if (killer != nullptr && killer != fighter) {
        killer->SetKill(nullptr, 1);
    }
    // Only deaths by damage are announced with OnDeath; a kill zone ends the fighter quietly.
    fighter->SetDeath(true, DeathCause::KillZone);
    // Gravity goes first: switching it stops every limb, which would swallow a push given before.
    if (isDisableGravity) {
        fighter->DisableGravity(false);
    }
    if (isAddForce) {
        if (engine::Rigidbody* root = fighter->GetRootPhysic()) {
            root->addForce(force, engine::ForceMode::Impulse);
        }
    }
}

} // namespace ka
