#include "hazards/FlameControl.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace ka {
namespace {

constexpr double kFirstFlip = 1.0;
constexpr double kFlipInterval = 2.0;

} // namespace

void FlameControl::Start() {
    flameSpawners.clear();
    for (engine::ParticleEmitter* emitter : gameObject().getComponentsInChildren<engine::ParticleEmitter>()) {
        // An emitter that plays on its own when enabled would burn through the first, dark second.
        emitter->stop();
        flameSpawners.emplace_back(emitter);
    }
    startCoroutine(c_Blink());
}

void FlameControl::TurnOnOffFire() {
    isPlaying = !isPlaying;
    for (const engine::Ref<engine::ParticleEmitter>& emitter : flameSpawners) {
        if (emitter == nullptr) {
            continue;
        }
        if (isPlaying) {
            emitter->play();
        } else {
            emitter->stop();
        }
    }
}

engine::Coroutine FlameControl::c_Blink() {
    // Each flip is due at a fixed moment from the start, so frame lengths never add up to drift.
    double due = engine::Time::timeAsDouble() + kFirstFlip;
    while (true) {
        co_await engine::WaitForSeconds{static_cast<float>(due - engine::Time::timeAsDouble())};
        TurnOnOffFire();
        due += kFlipInterval;
    }
}

} // namespace ka
