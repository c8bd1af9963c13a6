#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"

namespace ka {

// One move of a fly-in or fly-out animation, authored with the scene.
struct UITween {
    // true: move away by End and snap back at the end (a fly-out that leaves the element ready for
    // next time); false: come in from the offset End (a fly-in).
    bool IsTo = true;
    // Offset added to the element's world position (canvas units for a widget).
    engine::Vec3 End{0.0f};
    // Tween length in seconds.
    float Duration = 0.0f;
    // The curve; Unset is the tweening facility's default.
    engine::Ease Ease = engine::Ease::Unset;
    // Wait before the tween starts, in seconds.
    float Delay = 0.0f;
    // The element's world position when the animation was last started.
    engine::Vec3 defaultPos{0.0f};
};

// An element of an animation and its move.
struct TweenObject {
    engine::Ref<engine::Transform> transform;
    UITween tween;
};

} // namespace ka
