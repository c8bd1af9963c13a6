#pragma once

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {
class RagdollController;
}

namespace ka::content {

// Helps a knocked-down fighter back onto its feet. Walking writes the hips' vertical speed to zero
// every frame, so legs alone lift a fallen body only a few millimetres a step. While the fighter is
// alive and not limp and its hips sag below `sagShare` of their standing height over the ground,
// this pushes them up: harder the lower they are, up to `maxLift`, and less the faster they rise.
// A standing or walking fighter never feels it, so it keeps its full weight on its feet against
// knock-backs.
class HipLift final : public engine::Component {
    KA_COMPONENT(HipLift)
public:
    engine::Ref<RagdollController> fighter;
    engine::Ref<engine::Rigidbody> hips;
    float standingHeight = 1.0f;
    float sagShare = 0.8f;
    // Newtons at the lowest; the whole fighter weighs about 235 N.
    float maxLift = 300.0f;
    // Hips rising this fast (m/s) get no more push.
    float riseSpeed = 1.0f;
    int groundMask = 0;

    void FixedUpdate() override;
};

} // namespace ka::content
