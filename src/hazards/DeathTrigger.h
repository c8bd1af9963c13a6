#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace ka {

// A kill zone (the void below a map): a living fighter on detectLayer that enters dies at once, and
// the last fighter that struck it, if any and not itself, is credited with a kill without a victim.
// It has no state and never counts a death twice: dead fighters are ignored, and so is the winner
// of a decided match. Optionally the victim is pushed by `force` and floats on without gravity.
class DeathTrigger final : public engine::Component {
    KA_COMPONENT(DeathTrigger)
public:
    int detectLayer = 0;
    bool isDisableGravity = false;
    bool isAddForce = false;
    engine::Vec3 force{0.0f};

    // Kills a living fighter on `other`'s object.
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace ka
