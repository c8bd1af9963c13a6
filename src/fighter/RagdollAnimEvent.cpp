/*
 * Forwards animation events to the controller's weapon colliders. invokeByName matches the exact
 * name and returns false for one it does not know; a known event counts as handled even without a
 * controller.
 */
#include "fighter/RagdollAnimEvent.h"

#include "fighter/RagdollController.h"

namespace ka {

void RagdollAnimEvent::OnStartAttack() {
    if (controller) {
        controller->ActiveAttackCollider(true);
    }
}

void RagdollAnimEvent::OnStopAttack() {
    if (controller) {
        controller->ActiveAttackCollider(false);
    }
}

void RagdollAnimEvent::OnSwingAudio() {}

bool RagdollAnimEvent::invokeByName(std::string_view method) {
    if (method == "OnStartAttack") {
        OnStartAttack();
    } else if (method == "OnStopAttack") {
        OnStopAttack();
    } else if (method == "OnSwingAudio") {
        OnSwingAudio();
    } else {
        return false;
    }
    return true;
}

} // namespace ka
