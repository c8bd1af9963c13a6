#pragma once

#include "hazards/BaseTrap.h"
#include "hazards/StunSource.h"
#include "platform/tween/Ease.h"

#include <vector>

namespace ka {

// A trap that, when set off, releases one of its stun sources, chosen at random among all of them
// (spent ones included). With `reset` the released source shrinks away over the end of the trap's
// rest and is back in its waiting place, hidden and full-sized, when the trap re-arms. A trap
// without usable sources stuns the fighter that set it off directly.
class StunTrap final : public BaseTrap {
    KA_COMPONENT(StunTrap)
public:
    std::vector<engine::Ref<StunSource>> Sources;
    engine::Ref<StunSource> curSource;
    bool reset = false;
    float scaleDuration = 0.0f;
    // The shrink's curve; Unset leaves the tween's default.
    engine::Ease ease = engine::Ease::Unset;

    // ClearDisable(); also makes sure the tween system exists before the trap can fire, as JumpTrap
    // does.
    void Awake() override;
    // Drops every source that is missing or whose object is switched off in the scene.
    void ClearDisable();
    // Releases a random source (and, with `reset`, starts the re-use sequence); without sources,
    // stuns a fighter on `other`'s object.
    void OnStart(engine::Collider& other) override;

    // Waits until scaleDuration before the trap re-arms, shrinks curSource to nothing over
    // scaleDuration and then puts the source that is current at that moment back (StunSource::ReUse).
    engine::Coroutine ReUse();
};

} // namespace ka
