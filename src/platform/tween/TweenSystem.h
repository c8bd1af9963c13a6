#pragma once

#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// Plays every tween of the engine once per frame, after LateUpdate, on game time (scaled by the time
// scale) or, for tweens that ignore the time scale, on real time; tweens set to the fixed step play
// instead in every physics step, just before the physics simulates it. Tweens are updated in the
// order they were made, so the newest of two tweens on the same value wins. Get it with
// Engine::current().system<TweenSystem>(); the builders in Tweens add to it.
class TweenSystem final : public EngineSystem {
public:
    // Before other late-frame systems (rendering, cameras that follow), which see the tweened poses.
    static constexpr int kOrder = -100;

    int order() const override { return kOrder; }
    // Advances the tweens set to the fixed step by one step of `dt`; it runs before the physics
    // step, which then sweeps the kinematic bodies they moved.
    void fixedStep(float dt) override;
    // Advances every playing tween by the time its clock moved since its last update.
    void lateUpdate(float dt) override;

    // Plays `tween` from this moment on: it starts counting its delay now, even mid-frame.
    void add(std::shared_ptr<Tween> tween);
    // Tweens playing or waiting, not counting those inside sequences.
    int activeCount() const;
    // Kills every tween (completing each first when asked).
    void killAll(bool complete = false);
    // Kills the tweens bound to `target` (completing each first when asked); returns how many.
    int kill(const Object& target, bool complete = false);

private:
    void adoptAdded();

    std::vector<std::shared_ptr<Tween>> m_tweens;
    // Made since the last update, possibly by a callback while the others were being updated.
    std::vector<std::shared_ptr<Tween>> m_added;
};

} // namespace engine
