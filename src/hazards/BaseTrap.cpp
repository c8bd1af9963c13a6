/*
 * Runs a trap's cycle of firing and resting: a trigger entry calls the kind's OnStart and disarms
 * the trap, and a coroutine arms it again.
 */
#include "hazards/BaseTrap.h"

#include "platform/physics/LayerMatrix.h"
#include "platform/scene/GameObject.h"

namespace ka {

void BaseTrap::OnTriggerEnter(engine::Collider& other) {
    // Needed besides the collider switch: without m_Collider this flag alone keeps a resting trap
    // quiet.
    if (!IsActive) {
        return;
    }
    if (!engine::inLayerMask(other.gameObject().layer(), DetectLayer)) {
        return;
    }
    OnStart(other);
    IsActive = false;
    if (m_Collider) {
        m_Collider->setEnabled(false);
    }
    if (DeactiveDuration > 0.0f) {
        startCoroutine(c_Reactive());
    }
}

engine::Coroutine BaseTrap::c_Reactive() {
    co_await engine::WaitForSeconds{DeactiveDuration};
    if (m_Collider) {
        m_Collider->setEnabled(true);
    }
    IsActive = true;
    OnReactive();
}

} // namespace ka
