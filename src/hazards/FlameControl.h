#pragma once

#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

#include <vector>

namespace ka {

// Flames that blink: every emitter on the object and below it is off for the first second, then
// on for two seconds and off for two, and so on. Purely visual; fighters are not affected.
class FlameControl final : public engine::Component {
    KA_COMPONENT(FlameControl)
public:
    std::vector<engine::Ref<engine::ParticleEmitter>> flameSpawners;
    bool isPlaying = false;

    // Collects the active emitters, stops them to match isPlaying and starts the blinking timer.
    void Start() override;
    // Flips isPlaying, then plays every emitter when it is now true and stops them when false.
    void TurnOnOffFire();

private:
    // Calls TurnOnOffFire first after one second, then every two seconds.
    engine::Coroutine c_Blink();
};

} // namespace ka
