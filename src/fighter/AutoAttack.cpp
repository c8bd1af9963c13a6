/*
 * Turns trigger entries and exits around a fighter into an on/off attack signal. Bodies that pass
 * the Accepts filter share one list; the controller is told to attack as a body joins it and to
 * stop once it is empty. Exits, deaths and switching the detector off all shrink that list.
 */
#include "fighter/AutoAttack.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace ka {

void AutoAttack::Start() {
    EventDispatcherExtension::RegisterListener(this, EventID::OnDeath,
                                               EventListener(this, &AutoAttack::OnDeathPosted));
}

void AutoAttack::OnTriggerEnter(engine::Collider& other) {
    if (!Accepts(other)) {
        return;
    }
    // Keeps one entry per collider, so the single erase on exit removes it completely and the list
    // can become empty again.
    if (std::find(colliders.begin(), colliders.end(), &other) != colliders.end()) {
        return;
    }
    colliders.emplace_back(&other);
    if (controller) {
        controller->Attack(true);
    }
}

void AutoAttack::OnTriggerExit(engine::Collider& other) {
    if (!Accepts(other)) {
        return;
    }
    const auto found = std::find(colliders.begin(), colliders.end(), &other);
    if (found == colliders.end()) {
        return;
    }
    colliders.erase(found);
    // With two bodies listed, the first exit leaves one and the attack stays on; the second exit
    // empties the list and stops it.
    if (colliders.empty() && controller) {
        controller->Attack(false);
    }
}

void AutoAttack::OnDisable() {
    colliders.clear();
    if (controller) {
        controller->Attack(false);
    }
}

void AutoAttack::OnColliderDeath() {
    // A destroyed body compares equal to none, and a listed fighter's own object may hold a dead one.
    std::erase_if(colliders, [](const engine::Ref<engine::Collider>& entry) {
        // The null test must come first, because the lookup below goes through the entry.
        if (!entry) {
            return true;
        }
        const auto* fighter = entry->gameObject().getComponent<RagdollController>();
        return fighter != nullptr && fighter->isDeath;
    });
    if (colliders.empty() && controller) {
        controller->Attack(false);
    }
}

bool AutoAttack::Accepts(const engine::Collider& other) const {
    const engine::GameObject& body = other.gameObject();
    // `layer` is used as a bit mask, not a layer index, and selfDetect is compared by object
    // identity.
    return engine::inLayerMask(body.layer(), layer) && body.compareTag(detectTag) && selfDetect != &body;
}

void AutoAttack::OnDeathPosted(engine::Component* /*sender*/, const EventPayload& /*payload*/) {
    OnColliderDeath();
}

} // namespace ka
