#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <string_view>

namespace ka {

class RagdollController;

// Receives the attack clips' animation events on the animated skeleton and opens or closes the
// fighter's weapon hit window.
class RagdollAnimEvent final : public engine::Component {
    KA_COMPONENT(RagdollAnimEvent)
public:
    engine::Ref<RagdollController> controller;

    // Enables every weapon collider of the fighter.
    void OnStartAttack();
    // Disables every weapon collider of the fighter.
    void OnStopAttack();
    // The swing event of the clips; it has no effect.
    void OnSwingAudio();

    // The animation events above, by name.
    bool invokeByName(std::string_view method) override;
};

} // namespace ka
