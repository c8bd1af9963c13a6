#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleEmitter;
} // namespace engine

namespace ka {
class SkillHandle;
class SoundManager;
} // namespace ka

namespace ka::content {

// The look and sound of a spin: while its object is active (the spin skill switches it on for the
// turn and off at the end) two bright streaks circle the fighter at the weapon's reach, leaving a
// fading ring of sparks behind it, and the spin's whoosh plays unless sound is off. The streak
// turns on its own, whatever the body does, and its particles draw from the cosmetic random
// sequence, so a spin plays out the same with or without it.
class SpinSwirl final : public engine::Component {
    KA_COMPONENT(SpinSwirl)
public:
    // The object that carries the emitter at the reach's distance; turned about the fighter.
    engine::Ref<engine::GameObject> pivot;
    engine::Ref<engine::AudioSource> sound;
    // The map's sound spawner, whose mute switch the whoosh follows; none plays it always.
    engine::Ref<SoundManager> soundManager;
    // Degrees a second the streak goes round (one way, as the spin does).
    float turnSpeed = -900.0f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The streak's angle now, degrees about the vertical.
    float angle() const { return m_angle; }

private:
    float m_angle = 0.0f;
};

// Builds the swirl under `hips` (inactive), hands it to `skill` as the spin's effect and sets the
// effect to start with the turn.
SpinSwirl* buildSpinSwirl(engine::GameObject& hips, SkillHandle& skill, SoundManager* soundManager);

} // namespace ka::content
