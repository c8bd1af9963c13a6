#include "content/effects/FighterEffects.h"

#include "content/effects/EmojiTextures.h"
#include "content/sounds/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Color.h"
#include "platform/render/ParticleEmitter.h"

#include <cstdint>
#include <string>

namespace ka::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleEmitter;

Color fadeOut() {
    return engine::withAlpha(Color(1.0f), 0.0f);
}

ParticleEmitter& emitter(GameObject& object) {
    auto* emitter = object.addComponent<ParticleEmitter>();
    emitter->colorOverLifetime = {{0.0f, Color(1.0f)}, {0.7f, Color(1.0f)}, {1.0f, fadeOut()}};
    return *emitter;
}

// A one-cycle burst: copies go back to their pool after `release` seconds, by which time the last
// particle is gone.
Core::EffectInfo oneShot(GameObject* effect, int minSize, int maxSize, float release) {
    Core::EffectInfo info;
    info.Template = effect;
    info.MinSize = minSize;
    info.MaxSize = maxSize;
    info.autoReleaseDelay = release;
    return info;
}

GameObject* hitSparks(engine::Transform& holder) {
    GameObject* object = GameObject::create("HitSparks", &holder);
    ParticleEmitter& sparks = emitter(*object);
    sparks.loop = false;
    sparks.duration = 0.2f;
    sparks.emissionRate = 0.0f;
    sparks.bursts = {{0.0f, 18}};
    sparks.shape = ParticleEmitter::Shape::Sphere;
    sparks.radius = 0.05f;
    sparks.lifetime = {0.2f, 0.45f};
    sparks.speed = {3.0f, 6.0f};
    sparks.size = {0.05f, 0.11f};
    sparks.endSize = 0.2f;
    sparks.colorA = engine::hexColor(0xFFF8E1);
    sparks.colorB = engine::hexColor(0xFFB300);
    sparks.gravityModifier = 1.0f;
    sparks.drag = 2.0f;
    sparks.space = ParticleEmitter::Space::World;
    sparks.additive = true;
    return object;
}

GameObject* stunBurst(engine::Transform& holder) {
    GameObject* object = GameObject::create("StunBurst", &holder);
    ParticleEmitter& burst = emitter(*object);
    burst.loop = false;
    burst.duration = 0.3f;
    burst.emissionRate = 0.0f;
    burst.bursts = {{0.0f, 30}};
    burst.shape = ParticleEmitter::Shape::Sphere;
    burst.radius = 0.3f;
    burst.lifetime = {0.4f, 0.8f};
    burst.speed = {2.0f, 4.0f};
    burst.size = {0.12f, 0.22f};
    burst.endSize = 0.4f;
    burst.colorA = engine::hexColor(0xE3F2FD);
    burst.colorB = engine::hexColor(0x64B5F6);
    burst.drag = 3.0f;
    burst.space = ParticleEmitter::Space::World;
    burst.additive = true;
    return object;
}

GameObject* stunStars(engine::Transform& holder) {
    GameObject* object = GameObject::create("StunStars", &holder);
    ParticleEmitter& stars = emitter(*object);
    // Local space: the stars ride on the head they circle while the body tumbles.
    stars.space = ParticleEmitter::Space::Local;
    stars.loop = true;
    stars.emissionRate = 8.0f;
    stars.shape = ParticleEmitter::Shape::Sphere;
    stars.radius = 0.25f;
    stars.lifetime = {0.6f, 0.9f};
    stars.speed = {0.2f, 0.5f};
    stars.size = {0.12f, 0.18f};
    stars.rotationDegrees = {0.0f, 360.0f};
    stars.colorA = engine::hexColor(0xFFF176);
    stars.colorB = engine::hexColor(0xFFD54F);
    stars.look = ParticleEmitter::Look::Star;
    return object;
}

// An emoji: one big face that pops up above the fighter (small, overshooting, settling), floats up
// and fades, with a few small sparkles thrown out around it.
GameObject* emoji(engine::Transform& holder, const std::string& name, EmojiFace face, Color sparkleA,
                  Color sparkleB, ParticleEmitter::Look sparkleLook) {
    GameObject* object = GameObject::create(name, &holder);
    ParticleEmitter& mark = emitter(*object);
    mark.texture = EmojiTextures::texture(face);
    mark.loop = false;
    mark.duration = 0.1f;
    mark.emissionRate = 0.0f;
    mark.bursts = {{0.0f, 1}};
    mark.shape = ParticleEmitter::Shape::Sphere;
    mark.radius = 0.0f;
    mark.speed = {0.0f, 0.0f};
    mark.lifetime = {1.3f, 1.3f};
    mark.size = {0.9f, 0.9f};
    mark.sizeOverLifetime = {{0.0f, 0.15f}, {0.08f, 1.2f}, {0.16f, 1.0f}, {1.0f, 1.0f}};
    mark.rotationDegrees = {-10.0f, 10.0f};
    // Rising against the drag settles into a steady float of about half a metre over the life.
    mark.gravityModifier = -0.1f;
    mark.drag = 1.5f;

    GameObject* sparkleObject = GameObject::create("Sparkles", &object->transform());
    ParticleEmitter& sparkles = emitter(*sparkleObject);
    sparkles.loop = false;
    sparkles.duration = 0.2f;
    sparkles.emissionRate = 0.0f;
    // Just after the face has popped, out of its rim.
    sparkles.bursts = {{0.06f, 8}};
    sparkles.shape = ParticleEmitter::Shape::Sphere;
    sparkles.radius = 0.4f;
    sparkles.speed = {0.8f, 1.6f};
    sparkles.drag = 3.0f;
    sparkles.lifetime = {0.4f, 0.7f};
    sparkles.size = {0.14f, 0.24f};
    sparkles.endSize = 0.3f;
    sparkles.rotationDegrees = {0.0f, 360.0f};
    sparkles.colorA = sparkleA;
    sparkles.colorB = sparkleB;
    sparkles.look = sparkleLook;
    return object;
}

Core::SoundInfo soundEmitter(engine::Transform& holder, std::string_view clip, float volume, float release) {
    GameObject* object = GameObject::create("Sound_" + std::string(clip), &holder);
    auto* source = object->addComponent<engine::AudioSource>();
    source->setClip(SoundLibrary::clip(clip));
    source->setVolume(volume);
    // Heard from where it happens, so a brawl across the map is quieter than one at the player.
    source->setSpatialBlend(0.6f);
    source->setMinDistance(4.0f);
    source->setMaxDistance(40.0f);
    // Pooled copies play when the pool activates them.
    source->setPlayOnAwake(true);
    Core::SoundInfo info;
    info.Template = object;
    info.MinSize = 4;
    info.MaxSize = 12;
    info.autoReleaseDelay = release;
    return info;
}

} // namespace

std::vector<Core::EffectInfo> FighterEffects::allEffects() const {
    std::vector<Core::EffectInfo> all{hitSparks, stunBurst, stunStars};
    all.insert(all.end(), positiveEmojis.begin(), positiveEmojis.end());
    all.insert(all.end(), negativeEmojis.begin(), negativeEmojis.end());
    return all;
}

std::vector<Core::SoundInfo> FighterEffects::allSounds() const {
    return {hitSound, swingSound, flySound, stunSound};
}

FighterEffects buildFighterEffects(engine::Transform* parent) {
    FighterEffects effects;
    effects.holder = GameObject::create("EffectTemplates", parent);
    effects.holder->setActive(false);
    engine::Transform& holder = effects.holder->transform();

    // Hits come in flurries from every fighter at once: the largest pool.
    effects.hitSparks = oneShot(hitSparks(holder), 8, 24, 0.6f);
    effects.stunBurst = oneShot(stunBurst(holder), 3, 8, 1.0f);
    // The stun hands its stars back itself when it ends; the release only catches a stun cut short.
    effects.stunStars = oneShot(stunStars(holder), 3, 8, 6.0f);

    using Look = ParticleEmitter::Look;
    const auto shown = [&holder](const std::string& name, EmojiFace face, std::uint32_t sparkleA,
                                 std::uint32_t sparkleB, Look sparkleLook) {
        // Gone 1.3 s after it popped; the rest is slack for a slow frame.
        return oneShot(
            emoji(holder, name, face, engine::hexColor(sparkleA), engine::hexColor(sparkleB), sparkleLook), 2,
            6, 1.5f);
    };
    effects.positiveEmojis = {
        shown("Emoji_Grin", EmojiFace::Grin, 0xFFF59D, 0xFFD600, Look::Star),
        shown("Emoji_Star", EmojiFace::StarEyes, 0xFFF176, 0xFF9100, Look::Star),
        shown("Emoji_Heart", EmojiFace::Heart, 0xFF80AB, 0xFF2E4D, Look::Star),
    };
    effects.negativeEmojis = {
        shown("Emoji_Dizzy", EmojiFace::Dizzy, 0xFFF9C4, 0x90CAF9, Look::Star),
        shown("Emoji_Skull", EmojiFace::Skull, 0xECEFF1, 0x90A4AE, Look::SoftDot),
        shown("Emoji_Angry", EmojiFace::Angry, 0xFFAB40, 0xFF3D00, Look::SoftDot),
    };

    effects.hitSound = soundEmitter(holder, "hit", 0.9f, 1.0f);
    effects.swingSound = soundEmitter(holder, "swing", 0.5f, 1.0f);
    effects.flySound = soundEmitter(holder, "fly", 0.8f, 2.0f);
    effects.stunSound = soundEmitter(holder, "stun", 0.8f, 2.0f);
    return effects;
}

} // namespace ka::content
