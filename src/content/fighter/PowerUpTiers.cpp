/*
 * Turns a fixed table of three looks into the scene objects and numbers of a fighter's kill-streak
 * tiers. buildPowerUpTiers walks the table in order and, for each row, makes a tier object, an
 * aura beneath it and a trail beneath the weapon hand, then copies the kill count and bonus
 * across. Both effect helpers switch their object off before adding the emitter, and nothing here
 * switches it on again.
 */
#include "content/fighter/PowerUpTiers.h"

#include "platform/render/Color.h"
#include "platform/render/ParticleEmitter.h"

#include <array>
#include <string>

namespace ka::content {

namespace {

using engine::Color;
using engine::hexColor;
using engine::ParticleEmitter;
using engine::Vec3;

// The rows of kTiers fill these fields by position, so a field added or moved here needs the same
// change in each row.
struct TierLook {
    const char* name;
    int killAmount;
    float forceBonus;
    Color inner;
    Color outer;
    ParticleEmitter::Look look;
    float auraRate;
    // Largest starting size; particles start between 60% and 100% of it, so 0.08 gives 0.048 to
    // 0.08.
    float auraSize;
    // Upward acceleration in m/s², turned into a share of gravity: 0.6 / 9.81 is about 0.06.
    float auraRise;
    float trailRate;
};

// Every tier adds more, bigger and faster particles, so a glance tells how dangerous a fighter is.
const std::array<TierLook, 3> kTiers{{
    {"Tier1", 1, 20.0f, hexColor(0xFFF59D), hexColor(0xFFC107), ParticleEmitter::Look::SoftDot, 12.0f, 0.08f,
     0.6f, 40.0f},
    {"Tier2", 3, 40.0f, hexColor(0xFFCC80), hexColor(0xFF3D00), ParticleEmitter::Look::SoftDot, 28.0f, 0.13f,
     1.2f, 60.0f},
    {"Tier3", 5, 70.0f, hexColor(0xE1BEE7), hexColor(0x7C4DFF), ParticleEmitter::Look::Star, 45.0f, 0.16f,
     1.6f, 90.0f},
}};

engine::GameObject* aura(engine::Transform* parent, const TierLook& tier) {
    engine::GameObject* object = engine::GameObject::create(std::string(tier.name) + "_Vfx", parent);
    object->setActive(false);
    auto* emitter = object->addComponent<ParticleEmitter>();
    emitter->shape = ParticleEmitter::Shape::Sphere;
    emitter->radius = 0.45f;
    emitter->space = ParticleEmitter::Space::World;
    // Rate times lifetime sets how many particles live at once: 45 a second for at most 0.9 s is
    // about 40.
    emitter->emissionRate = tier.auraRate;
    emitter->lifetime = {0.5f, 0.9f};
    emitter->speed = {0.1f, 0.3f};
    emitter->size = {tier.auraSize * 0.6f, tier.auraSize};
    emitter->endSize = 0.2f;
    emitter->colorA = tier.inner;
    emitter->colorB = tier.outer;
    emitter->colorOverLifetime = {{0.0f, Color(1.0f)}, {1.0f, engine::withAlpha(Color(1.0f), 0.0f)}};
    // Negative gravity: the aura rises off the fighter like heat.
    emitter->gravityModifier = -tier.auraRise / 9.81f;
    emitter->additive = true;
    emitter->look = tier.look;
    return object;
}

engine::GameObject* trail(engine::Transform* weaponHand, const TierLook& tier) {
    engine::GameObject* object = engine::GameObject::create(std::string(tier.name) + "_Trail", weaponHand);
    object->setActive(false);
    // Centres the 0.6 tall box 0.45 along the hand's +Y, so particles are born from 0.15 to 0.75
    // along the weapon.
    object->transform().setLocalPosition(Vec3(0.0f, 0.45f, 0.0f));
    auto* emitter = object->addComponent<ParticleEmitter>();
    emitter->shape = ParticleEmitter::Shape::Box;
    emitter->boxSize = Vec3(0.03f, 0.6f, 0.03f);
    emitter->space = ParticleEmitter::Space::World;
    emitter->emissionRate = tier.trailRate;
    emitter->lifetime = {0.2f, 0.35f};
    emitter->speed = {0.0f, 0.05f};
    emitter->size = {0.07f, 0.1f};
    emitter->endSize = 0.1f;
    emitter->colorA = tier.inner;
    emitter->colorB = tier.outer;
    emitter->additive = true;
    emitter->look = tier.look;
    return object;
}

} // namespace

std::vector<PowerUpTier> buildPowerUpTiers(engine::Transform* tierParent, engine::Transform* weaponHand) {
    std::vector<PowerUpTier> tiers;
    for (const TierLook& look : kTiers) {
        PowerUpTier tier;
        tier.object = engine::GameObject::create(look.name, tierParent);
        tier.vfx = aura(&tier.object->transform(), look);
        // The trail is a child of the hand, not of the tier object, so switching the tier object
        // on or off leaves it as it is.
        tier.trail = trail(weaponHand, look);
        tier.killAmount = look.killAmount;
        tier.forceBonus = look.forceBonus;
        tiers.push_back(tier);
    }
    return tiers;
}

} // namespace ka::content
