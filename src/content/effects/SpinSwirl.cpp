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
    m_angle = std::fmod(m_angle + turnSpeed * engine::Time::deltaTime(), 360.0f);
    turning->transform().setRotation(engine::eulerDegrees(0.0f, m_angle, 0.0f));
}

SpinSwirl* buildSpinSwirl(engine::GameObject& hips, SkillHandle& skill, SoundManager* soundManager) {
    engine::GameObject* object = engine::GameObject::create("SpinSwirl", &hips.transform());
    object->setActive(false);
    engine::GameObject* pivot = engine::GameObject::create("Pivot", &object->transform());
    engine::GameObject* streak = engine::GameObject::create("Streak", &pivot->transform());
    // About where the weapon's head sweeps, a little below the hips' height.
    streak->transform().setLocalPosition(engine::Vec3(0.0f, -0.1f, 1.1f));

    auto* sparks = streak->addComponent<engine::ParticleEmitter>();
    sparks->cosmeticDraws = true;
    sparks->space = engine::ParticleEmitter::Space::World;
    sparks->loop = true;
    sparks->emissionRate = 160.0f;
    sparks->shape = engine::ParticleEmitter::Shape::Sphere;
    sparks->radius = 0.15f;
    sparks->speed = {0.1f, 0.5f};
    sparks->lifetime = {0.25f, 0.4f};
    sparks->size = {0.16f, 0.26f};
    sparks->endSize = 0.2f;
    sparks->colorA = engine::hexColor(0xFFFFFF);
    sparks->colorB = engine::hexColor(0x80DEEA);
    sparks->colorOverLifetime = {{0.0f, engine::Color(1.0f)},
                                 {1.0f, engine::withAlpha(engine::Color(1.0f), 0.0f)}};
    sparks->additive = true;
    sparks->maxParticles = 120;

    auto* source = object->addComponent<engine::AudioSource>();
    source->setClip(SoundLibrary::clip("spin"));
    source->setVolume(0.7f);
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
