/*
 * Spawns short-lived particles and moves them under gravity and drag. Each simulate() call first
 * ages and moves the live particles, then advances a cycle clock, and emitOverCycle() turns each
 * stretch of that clock into calls to spawn(). Playing and emitting are separate flags, so an
 * emitter whose cycle has run out still counts as playing until its last particle dies. Colour,
 * size and world position are worked out on request from a particle's stored state, which they
 * leave unchanged.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/random/Random.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kStandardGravity = 9.81f;
// A frame longer than this is simulated in several steps so that fast particles still curve.
constexpr float kLongestStep = 0.05f;

// Accepts a range whose ends are swapped.
float pick(RandomStream& draws, const ParticleEmitter::Range& range) {
    return draws.range(std::min(range.min, range.max), std::max(range.min, range.max));
}

// A uniformly random unit vector.
Vec3 randomDirection(RandomStream& draws) {
    // Equal slices of z cover equal areas of a unit sphere, so a uniform z with a uniform angle
    // does not crowd the poles.
    const float z = draws.range(-1.0f, 1.0f);
    const float angle = draws.range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
}

// How far through its life the particle is, 0 at birth .. 1 at death.
float lifeShare(const ParticleEmitter::Particle& particle) {
    return std::clamp(particle.age / std::max(particle.lifetime, 1e-6f), 0.0f, 1.0f);
}

// The value of keys (in time order) at `t`, interpolated between the keys on either side of it;
// before the first key and after the last their values hold.
template <typename Key, typename Value>
Value sampleKeys(const std::vector<Key>& keys, float t, Value Key::*value) {
    // Needs at least one key, which the callers check first. With keys at 0.2 and 0.6, t = 0.3
    // blends a quarter of the way from the first to the second.
    const auto after = std::find_if(keys.begin(), keys.end(), [t](const Key& key) { return key.time >= t; });
    if (after == keys.begin()) {
        return keys.front().*value;
    }
    if (after == keys.end()) {
        return keys.back().*value;
    }
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    // Keys at practically the same time would divide by zero, so the later one wins.
    const float blend = span > 1e-6f ? (t - before.time) / span : 1.0f;
    return glm::mix(before.*value, (*after).*value, blend);
}

} // namespace

void ParticleEmitter::play() {
    m_playOnEnablePending = false;
    // Calling this while already emitting does not restart the cycle. Once emission has ended, it
    // starts a new cycle even if old particles are still alive.
    if (m_playing && m_emitting) {
        return;
    }
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0.0f;
    m_emissionDebt = 0.0f;
}

// Live particles stay: simulate() keeps moving them until they die, whatever these flags say.
void ParticleEmitter::stop() {
    m_playOnEnablePending = false;
    m_playing = false;
    m_emitting = false;
}

void ParticleEmitter::clear() {
    m_particles.clear();
}

// Works whether or not the emitter is playing, still subject to the limit in spawn().
void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i) {
        spawn(0.0f);
    }
}

Color ParticleEmitter::colorOf(const Particle& particle) const {
    if (colorOverLifetime.empty()) {
        return particle.color;
    }
    return particle.color * sampleKeys(colorOverLifetime, lifeShare(particle), &ColorKey::color);
}

float ParticleEmitter::sizeOf(const Particle& particle) const {
    const float t = lifeShare(particle);
    if (sizeOverLifetime.empty()) {
        // endSize counts only when there are no size keys: at 0.5, a particle halfway through its
        // life has 0.75 of its birth size.
        return particle.size * (1.0f + (endSize - 1.0f) * t);
    }
    return particle.size * sampleKeys(sizeOverLifetime, t, &SizeKey::factor);
}

Vec3 ParticleEmitter::worldPosition(const Particle& particle, const Mat4& localToWorld) const {
    // World-space particles are stored in world coordinates already, so the matrix applies only to
    // local ones.
    return space == Space::World ? particle.position : Vec3(localToWorld * Vec4(particle.position, 1.0f));
}

void ParticleEmitter::spawn(float alreadyLived) {
    // At the limit the new particle is dropped; no older one makes room for it.
    if (static_cast<int>(m_particles.size()) >= maxParticles) {
        return;
    }
    RandomStream& draws = cosmeticDraws ? Random::cosmetic() : Random::game();
    Vec3 position(0.0f);
    Vec3 direction = kForward;
    switch (shape) {
    case Shape::Cone: {
        // The square root spreads the points evenly over the disc; a plain uniform radius would
        // crowd the centre.
        const float ring = radius * std::sqrt(draws.value());
        const float around = draws.range(0.0f, 2.0f * kPi);
        position = Vec3(std::cos(around) * ring, std::sin(around) * ring, 0.0f);
        // Uniform over the cap of directions within the cone.
        const float cosLimit = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad);
        // A cone angle of 90 gives z from 0 to 1, a half sphere around the forward axis.
        const float z = draws.range(cosLimit, 1.0f);
        const float spin = draws.range(0.0f, 2.0f * kPi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = Vec3(r * std::cos(spin), r * std::sin(spin), z);
        break;
    }
    case Shape::Sphere:
        direction = randomDirection(draws);
        // The cube root fills the ball evenly by volume, and each particle flies straight away
        // from the centre.
        position = direction * radius * std::cbrt(draws.value());
        break;
    case Shape::Box:
        // The direction stays kForward for a box.
        position =
            Vec3(draws.range(-0.5f, 0.5f), draws.range(-0.5f, 0.5f), draws.range(-0.5f, 0.5f)) * boxSize;
        break;
    }

    Particle particle;
    particle.velocity = direction * pick(draws, speed);
    particle.position = position;
    if (space == Space::World) {
        particle.position = transform().transformPoint(position);
        // Velocity takes only the rotation, so the object's scale does not change the speed.
        particle.velocity = transform().rotation() * particle.velocity;
    }
    particle.color = glm::mix(colorA, colorB, draws.value());
    particle.size = pick(draws, size);
    particle.rotation = pick(draws, rotationDegrees) * kDegToRad;
    particle.lifetime = std::max(pick(draws, lifetime), 1e-3f);
    // Particles due part-way through a frame start that far along, so a steady rate does not clump.
    particle.age = alreadyLived;
    particle.position += particle.velocity * alreadyLived;
    // A particle whose whole life would fall before the end of the stretch is not added.
    if (particle.age < particle.lifetime) {
        m_particles.push_back(particle);
    }
}

void ParticleEmitter::emitOverCycle(float from, float to) {
    for (const Burst& burst : bursts) {
        // The interval is half-open, so a burst on the boundary between two stretches fires once,
        // not twice.
        if (burst.time >= from && burst.time < to) {
            for (int i = 0; i < burst.count; ++i) {
                spawn(to - burst.time);
            }
        }
    }
    // The fraction of a particle left over is carried forward: at a rate of 10, a stretch of 0.25
    // s owes 2.5, spawns 2 and keeps 0.5.
    m_emissionDebt += std::max(0.0f, emissionRate) * (to - from);
    const int due = static_cast<int>(m_emissionDebt);
    m_emissionDebt -= static_cast<float>(due);
    for (int i = 0; i < due; ++i) {
        // Ages are spread over the middles of equal slices: two particles in 0.25 s start at
        // 0.0625 and 0.1875.
        spawn((to - from) * (static_cast<float>(i) + 0.5f) / static_cast<float>(due));
    }
}

void ParticleEmitter::simulate(float dt) {
    // Handled before the dt check, so a zero-length step still starts playback.
    if (m_playOnEnablePending) {
        m_playOnEnablePending = false;
        if (playOnAwake) {
            play();
        }
    }
    if (dt <= 0.0f) {
        return;
    }
    // A frame of 0.12 s becomes three steps of 0.04 s.
    const int steps = static_cast<int>(std::ceil(dt / kLongestStep));
    const float step = dt / static_cast<float>(steps);
    Vec3 gravity = -kUp * (kStandardGravity * gravityModifier);
    if (space == Space::Local) {
        // Local particles turn with the object, so gravity is rotated into its frame to keep
        // pulling down in the world.
        gravity = glm::inverse(transform().rotation()) * gravity;
    }
    // Clamped at zero, since a strong drag would otherwise reverse the velocity.
    const float keep = std::max(0.0f, 1.0f - drag * step);
    for (int s = 0; s < steps; ++s) {
        for (std::size_t i = 0; i < m_particles.size();) {
            Particle& p = m_particles[i];
            p.age += step;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap, so order is not kept. The index stays put
                // because the one moved in has not been stepped yet.
                p = m_particles.back();
                m_particles.pop_back();
                continue;
            }
            p.velocity = (p.velocity + gravity * step) * keep;
            p.position += p.velocity * step;
            ++i;
        }
    }

    // Emission follows the movement loop because new particles already start with their age and
    // travel; moving them here too would count that time twice.
    if (m_emitting) {
        const float cycle = std::max(duration, 1e-3f);
        float left = dt;
        // A frame may run over the end of a cycle (and, looping, into the next ones).
        while (left > 0.0f && m_emitting) {
            // With a cycle of 1 s, a clock at 0.9 and 0.3 s left, this emits up to 1.0 and, if
            // looping, spends the other 0.2 s in the next cycle.
            const float until = std::min(cycle, m_cycleTime + left);
            if (until <= m_cycleTime) {
                break; // what is left is below the clock's resolution
            }
            emitOverCycle(m_cycleTime, until);
            left -= until - m_cycleTime;
            m_cycleTime = until;
            if (m_cycleTime >= cycle) {
                if (loop) {
                    m_cycleTime = 0.0f;
                } else {
                    m_emitting = false;
                }
            }
        }
    }
    if (m_playing && !m_emitting && m_particles.empty()) {
        m_playing = false;
    }
}

void ParticleEmitter::OnEnable() {
    RenderWorld::current().add(*this);
    // Decided at the next simulation step, so that settings made right after addComponent count.
    m_playOnEnablePending = true;
}

void ParticleEmitter::OnDisable() {
    RenderWorld::current().remove(*this);
    // Also cancels a pending start, so nothing carries over to the next enable.
    stop();
    clear();
}

} // namespace engine
