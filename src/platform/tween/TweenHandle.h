#pragma once

#include "platform/tween/TweenControls.h"

namespace engine {

// A handle to a tween made by the Tweens builders: change its settings, kill or complete it, ask
// whether it still plays. An empty handle (default made) does nothing.
class TweenHandle final : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween) : TweenControls(tween) {}
};

} // namespace engine
