#pragma once

#include "core/EventPayload.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace ka {

class RagdollController;

// The attack-range detector on a trigger volume around a fighter: keeps the enemy bodies in reach and
// holds the fighter's attack animation on while at least one is listed. Dead fighters leave the list
// on the next OnDeath announcement.
class AutoAttack final : public engine::Component {
    KA_COMPONENT(AutoAttack)
public:
    engine::Ref<engine::GameObject> selfDetect;
    engine::Ref<RagdollController> controller;
    int layer = 0;
    std::string detectTag;
    std::vector<engine::Ref<engine::Collider>> colliders;

    // Subscribes OnColliderDeath to every OnDeath announcement (never removed).
    void Start() override;
    // Lists a body on `layer` carrying `detectTag` that is not selfDetect, once, and starts the attack.
    void OnTriggerEnter(engine::Collider& other) override;
    // Unlists a body; the attack stops when the list becomes empty.
    void OnTriggerExit(engine::Collider& other) override;
    // A detector switched off (for the spin) hears no exits: it forgets its bodies and stops the
    // attack. The bodies still in reach enter again when it is back on.
    void OnDisable() override;

    // Drops destroyed bodies and dead fighters from the list; stops the attack when it is empty.
    void OnColliderDeath();

private:
    // Tests (1) to (3) of entry and exit: layer, tag, not our own body.
    bool Accepts(const engine::Collider& other) const;
    void OnDeathPosted(engine::Component* sender, const EventPayload& payload);
};

} // namespace ka
