#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Texture;

// A visual-effect emitter: sparks, dust, stars over a stunned head. While playing it emits
// particles at a rate and in bursts over a cycle of `duration` seconds (repeated when looping);
// each particle flies from the emitter's shape, falls with gravity, changes colour and size over its
// life and dies. The render world advances it every frame in game time, with or without a renderer,
// and the renderer draws the particles as camera-facing quads showing `texture` (or the generated
// sprite of `look`).
class ParticleEmitter final : public Component {
    KA_COMPONENT(ParticleEmitter)
public:
    enum class Shape {
        Cone,   // from a disc of `radius`, within `coneAngle` of the object's forward (+Z)
        Sphere, // from inside a ball of `radius`, in every direction
        Box,    // from inside a box of `boxSize`, along the object's forward
    };
    enum class Space {
        Local, // particles move with the emitter's object
        World, // particles stay where they were emitted
    };
    enum class Look { SoftDot, Star };
    // A value picked uniformly between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    // `count` particles at once, `time` seconds into each cycle.
    struct Burst {
        float time = 0.0f;
        int count = 10;
    };
    // A colour that multiplies the start colour at `time` (0 birth .. 1 death) of a particle's life.
    struct ColorKey {
        float time = 0.0f;
        Color color{1.0f};
    };
    // A factor of the start size at `time` (0 birth .. 1 death) of a particle's life.
    struct SizeKey {
        float time = 0.0f;
        float factor = 1.0f;
    };
    struct Particle {
        Vec3 position{0.0f}; // in the emitter's object space for Space::Local, else in the world
        Vec3 velocity{0.0f};
        Color color{1.0f};     // the start colour
        float size = 1.0f;     // the start size
        float rotation = 0.0f; // radians, in the picture plane
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    bool playOnAwake = true; // play whenever the emitter is enabled on an active object (from its next frame)
    bool loop = true;
    float duration = 1.0f;
    float emissionRate = 10.0f; // particles per second while emitting
    std::vector<Burst> bursts;
    Range lifetime{1.0f, 1.0f};
    Range speed{2.0f, 2.0f};
    Range size{0.2f, 0.2f};
    Range rotationDegrees{0.0f, 0.0f};
    // The start colour is picked between these two.
    Color colorA{1.0f};
    Color colorB{1.0f};
    // In time order; empty means no change over the life.
    std::vector<ColorKey> colorOverLifetime;
    // Size at death as a factor of the start size, reached linearly (when sizeOverLifetime is empty).
    float endSize = 1.0f;
    // Factors of the start size, in time order, between which the size is interpolated over a life
    // (a pop: small, overshoot, settle); empty means the linear change to endSize.
    std::vector<SizeKey> sizeOverLifetime;
    // Multiplies the standard gravity (9.81 m/s² down); 0 means particles fly straight.
    float gravityModifier = 0.0f;
    // Share of the speed lost per second.
    float drag = 0.0f;
    Shape shape = Shape::Cone;
    float coneAngle = 25.0f; // degrees
    float radius = 0.1f;
    Vec3 boxSize{1.0f};
    Space space = Space::Local;
    Look look = Look::SoftDot;
    // The picture every particle shows, tinted by its colour, its alpha shaping the particle; null
    // shows the generated sprite of `look`. Shared: copies of the emitter show the same texture.
    std::shared_ptr<Texture> texture;
    // Added onto what lies behind (glows, sparks) instead of blended over it.
    bool additive = false;
    int maxParticles = 500;
    // Draws its particles from the cosmetic random sequence instead of the game's: an effect that
    // only shows (confetti, a swirl) then never changes how a seeded match plays out.
    bool cosmeticDraws = false;

    // Starts a new cycle of emission (continuing the particles alive); nothing when already playing.
    void play();
    // Stops emitting; the particles alive live out their lives.
    void stop();
    // Removes every particle at once.
    void clear();
    // Emits `count` particles now, whether playing or not.
    void emit(int count);

    // From play() until stop(), or until a cycle without loop has ended and its last particle died.
    bool isPlaying() const { return m_playing || (m_playOnEnablePending && playOnAwake); }
    // Still within a cycle of emission.
    bool isEmitting() const { return m_emitting; }
    // The particles alive, in no particular order.
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Seconds into the current cycle.
    float cycleTime() const { return m_cycleTime; }

    // A particle's colour and size now.
    Color colorOf(const Particle& particle) const;
    float sizeOf(const Particle& particle) const;
    // Where the particle is in the world, given the emitter object's local-to-world matrix.
    Vec3 worldPosition(const Particle& particle, const Mat4& localToWorld) const;

    // Advances the emitter by `dt` seconds of game time (the render world calls it every frame).
    void simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void spawn(float alreadyLived);
    void emitOverCycle(float from, float to);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_playOnEnablePending = false;
    float m_cycleTime = 0.0f;
    float m_emissionDebt = 0.0f;
};

} // namespace engine
