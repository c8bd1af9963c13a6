/*
 * Builds a two-streak particle swirl with a sound under a fighter's hips and runs it while its
 * object is active. The builder wires pivot, sound and sound manager into the component, then
 * hands the still inactive object to the skill. Activation restarts the angle and may start the
 * sound, each late update turns the pivot that carries both emitters, and deactivation stops the
 * sound.
 */
#include "content/effects/SpinSwirl.h"

#include "audio/SoundManager.h"
#include "content/sounds/SoundLibrary.h"
#include "fighter/SkillHandle.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Color.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <cmath>

namespace ka::content {

void SpinSwirl::OnEnable() {
    m_angle = 0.0f;
    engine::AudioSource* source = sound.get();
    const SoundManager* spawner = soundManager.get();
    // Mute is read only here, so switching it during a spin does not affect a sound already
    // started.
    if (source != nullptr && (spawner == nullptr || !spawner->IsMute)) {
        source->play();
    }
}

void SpinSwirl::OnDisable() {
    if (engine::AudioSource* source = sound.get()) {
        source->stop();
    }
}

void SpinSwirl::LateUpdate() {
    engine::GameObject* turning = pivot.get();
    if (turning == nullptr) {
        return;
    }
    // fmod keeps the sign of its first argument, so the angle stays between -360 and 360: at -900
    // degrees a second, a 0.02 s frame takes -350 to -368, which wraps to -8.
    m_angle = std::fmod(m_angle + turnSpeed * engine::Time::deltaTime(), 360.0f);
    turning->transform().setRotation(engine::eulerDegrees(0.0f, m_angle, 0.0f));
}

SpinSwirl* buildSpinSwirl(engine::GameObject& hips, SkillHandle& skill, SoundManager* soundManager) {
    engine::GameObject* object = engine::GameObject::create("SpinSwirl", &hips.transform());
    // Inactive before any component is added, so OnEnable cannot run until the references below
    // are set.
    object->setActive(false);
    engine::GameObject* pivot = engine::GameObject::create("Pivot", &object->transform());
    // Two streaks opposite each other, where the weapon's head sweeps a little below the hips: in
    // strong blues that read on white ice and dark floors alike, blended rather than added (which
    // would vanish against the ice).
    for (const float side : {1.0f, -1.0f}) {
        engine::GameObject* streak = engine::GameObject::create("Streak", &pivot->transform());
        streak->transform().setLocalPosition(engine::Vec3(0.0f, -0.1f, 1.1f * side));
        auto* sparks = streak->addComponent<engine::ParticleEmitter>();
        sparks->cosmeticDraws = true;
        sparks->space = engine::ParticleEmitter::Space::World;
        sparks->loop = true;
        // At 180 a second and at most 0.45 s of life, about 81 sparks live at once, under the cap
        // of 120.
        sparks->emissionRate = 180.0f;
        sparks->shape = engine::ParticleEmitter::Shape::Sphere;
        sparks->radius = 0.12f;
        sparks->speed = {0.1f, 0.4f};
        sparks->lifetime = {0.3f, 0.45f};
        sparks->size = {0.22f, 0.34f};
        sparks->endSize = 0.25f;
        sparks->colorA = engine::hexColor(0x00E5FF);
        sparks->colorB = engine::hexColor(0x2962FF);
        sparks->colorOverLifetime = {{0.0f, engine::Color(1.0f)},
                                     {0.5f, engine::Color(1.0f)},
                                     {1.0f, engine::withAlpha(engine::Color(1.0f), 0.0f)}};
        sparks->maxParticles = 120;
    }

    auto* source = object->addComponent<engine::AudioSource>();
    source->setClip(SoundLibrary::clip("spin"));
    source->setVolume(0.7f);
    // Leaves starting the clip to OnEnable, which checks mute first.
    source->setPlayOnAwake(false);

    auto* swirl = object->addComponent<SpinSwirl>();
    swirl->pivot = pivot;
    swirl->sound = source;
    swirl->soundManager = soundManager;
    skill.vfx = object;
    // The streak and the whoosh start with the turn, after the wind-up.
    skill.vfxDelay = skill.delay;
    return swirl;
}

} // namespace ka::content
