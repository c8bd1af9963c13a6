#pragma once

#include "hazards/MoveTween.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

#include <vector>

namespace ka {

// A moving platform: from its first frame the object runs through the waypoints of `paths`, each an
// offset from where it stood at that moment, IsLoop times (-1: for ever), every run starting again
// from the first segment.
//
// Fighters ride on it when the object carries a kinematic Rigidbody with a solid collider: the path
// plays in the physics steps, the physics sweeps the body to each new place with the velocity of
// that motion, and friction carries what stands on it (a rider slips only where the platform
// speeds up faster than friction can follow, about 0.6 g with the default friction).
class TrapMovement final : public engine::Component {
    KA_COMPONENT(TrapMovement)
public:
    std::vector<MoveTween> paths;
    int IsLoop = -1;
    // Shapes the timing of the whole path; Unset leaves the sequence's default (linear).
    engine::Ease Ease = engine::Ease::Unset;

    // Builds the path from the current position and plays it.
    void Start() override;
};

} // namespace ka
