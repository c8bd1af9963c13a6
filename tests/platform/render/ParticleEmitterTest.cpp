/*
 * Runs particle emitters inside a real engine and checks how many particles live, and how they
 * look, after known spans of game time. The fixture owns the engine, and its helper makes an
 * emitter with a fixed lifetime and rate that doesn't start by itself, so expected counts follow
 * from simple arithmetic. Each test overrides the fields it is about before it plays or emits.
 * Some tests step the engine, while others read sizes or positions straight after setting them up.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/random/Random.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitter& makeEmitter() {
        GameObject* object = GameObject::create("sparks");
        ParticleEmitter* emitter = object->addComponent<ParticleEmitter>();
        emitter->playOnAwake = false;
        // Equal ends leave no random spread: each particle lives exactly half a second unless a
        // test changes this.
        emitter->lifetime = {0.5f, 0.5f};
        emitter->emissionRate = 100.0f;
        return *emitter;
    }

    Engine engine;
};

TEST_F(ParticleEmitterTest, PlaysEmitsStopsAndItsParticlesDie) {
    ParticleEmitter& emitter = makeEmitter();
    engine.runFor(0.2f);
    EXPECT_EQ(emitter.particleCount(), 0) << "nothing before play";

    emitter.play();
    EXPECT_TRUE(emitter.isPlaying());
    engine.runFor(0.4f);
    // The margin of 3 leaves room for emission and ageing happening in whole frames.
    EXPECT_NEAR(emitter.particleCount(), 40, 3) << "100 per second for 0.4 s, none dead yet";

    emitter.stop();
    EXPECT_FALSE(emitter.isPlaying());
    const int atStop = emitter.particleCount();
    // Now about 0.65 s after play, so particles born in the first 0.15 s have passed their half
    // second and roughly 25 remain.
    engine.runFor(0.25f);
    EXPECT_GT(emitter.particleCount(), 0);
    EXPECT_LT(emitter.particleCount(), atStop) << "no new particles, the oldest die";
    // In total 0.55 s after the stop, longer than the lifetime of even the last particle emitted.
    engine.runFor(0.3f);
    EXPECT_EQ(emitter.particleCount(), 0) << "all lived out their half second";
}

TEST_F(ParticleEmitterTest, ABurstWithoutLoopEndsThePlay) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.loop = false;
    emitter.duration = 1.0f;
    // With no steady emission, the counts below come from the bursts alone.
    emitter.emissionRate = 0.0f;
    // Each burst is a time in the cycle and a number of particles.
    emitter.bursts = {{0.0f, 20}, {0.5f, 5}};
    emitter.play();
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(emitter.particleCount(), 20);
    // Now at about 0.62 s: the burst at 0 has outlived its 0.5 s, while the one at 0.5 s is only
    // about 0.12 s old.
    engine.runFor(0.6f);
    EXPECT_EQ(emitter.particleCount(), 5) << "the first burst died, the second is alive";
    EXPECT_TRUE(emitter.isPlaying());
    // Now at about 1.22 s, past both the 1 s duration and the moment at 1.0 s when the second
    // burst dies.
    engine.runFor(0.6f);
    EXPECT_EQ(emitter.particleCount(), 0);
    EXPECT_FALSE(emitter.isPlaying()) << "the cycle is over and its last particle died";
    EXPECT_FALSE(emitter.isEmitting());
}

TEST_F(ParticleEmitterTest, RunsOnGameTime) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.play();
    engine.runFor(0.2f);
    const int count = emitter.particleCount();
    Time::setTimeScale(0.0f);
    // Steps by frame count, which still works while game time stands still.
    engine.runFrames(30);
    EXPECT_EQ(emitter.particleCount(), count) << "paused game, frozen effect";
}

TEST_F(ParticleEmitterTest, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    for (const auto space : {ParticleEmitter::Space::Local, ParticleEmitter::Space::World}) {
        ParticleEmitter& emitter = makeEmitter();
        emitter.space = space;
        emitter.speed = {0.0f, 0.0f};
        emitter.lifetime = {5.0f, 5.0f};
        // Emitted while the emitter is still at the origin and without calling play; the move
        // comes afterwards.
        emitter.emit(1);
        emitter.transform().setPosition(Vec3(10, 0, 0));
        const Vec3 seen =
            emitter.worldPosition(emitter.particles().front(), emitter.transform().localToWorld());
        // The local particle follows to x = 10 and the world one stays at 0. The radius isn't set
        // to zero here, so the margin allows for a start slightly off centre.
        EXPECT_NEAR(seen.x, space == ParticleEmitter::Space::Local ? 10.0f : 0.0f, 0.11f);
    }
}

TEST_F(ParticleEmitterTest, GravityColourAndSizeChangeOverALife) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.space = ParticleEmitter::Space::World;
    emitter.speed = {0.0f, 0.0f};
    emitter.lifetime = {1.0f, 1.0f};
    emitter.gravityModifier = 1.0f;
    emitter.radius = 0.0f;
    emitter.endSize = 0.0f;
    emitter.colorOverLifetime = {{0.0f, kWhite}, {1.0f, Color(1, 0, 0, 0)}};
    emitter.emit(1);
    engine.runFor(0.5f);
    const ParticleEmitter::Particle& particle = emitter.particles().front();
    // Free fall for 0.5 s from rest is half of 9.81 times 0.25, about 1.23 units down. The margin
    // covers the error of moving in frame steps.
    EXPECT_NEAR(particle.position.y, -0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_NEAR(emitter.sizeOf(particle), emitter.size.min * 0.5f, 0.01f);
    // Halfway from white to transparent red, green and alpha have both dropped from 1 to 0.5.
    EXPECT_NEAR(emitter.colorOf(particle).g, 0.5f, 0.02f);
    EXPECT_NEAR(emitter.colorOf(particle).a, 0.5f, 0.02f);
}

TEST_F(ParticleEmitterTest, SizeKeysShapeALifeAndHoldBeyondTheEnds) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.endSize = 0.0f; // ignored while there are keys
    // Keys are a fraction of the life and a size factor. At 0.15, midway between the first two
    // keys, the factor is (0.2 + 1.5) / 2 = 0.85; at 0.6 it is (1.5 + 1.0) / 2 = 1.25. Age 0 lies
    // before the first key and takes that key's 0.2.
    emitter.sizeOverLifetime = {{0.1f, 0.2f}, {0.2f, 1.5f}, {1.0f, 1.0f}};
    const struct {
        float age;
        float factor;
    } cases[] = {{0.0f, 0.2f}, {0.1f, 0.2f}, {0.15f, 0.85f}, {0.2f, 1.5f}, {0.6f, 1.25f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        ParticleEmitter::Particle particle;
        particle.size = 2.0f;
        // A lifetime of 1 makes the age equal to the fraction of life, so it can be compared with
        // the keys directly.
        particle.lifetime = 1.0f;
        particle.age = c.age;
        EXPECT_NEAR(emitter.sizeOf(particle), 2.0f * c.factor, 1e-4f) << "age " << c.age;
    }
}

TEST_F(ParticleEmitterTest, CopiesShowTheSameTexture) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.texture = Texture::softDot(8);
    GameObject* copy = GameObject::instantiate(emitter.gameObject());
    EXPECT_EQ(copy->getComponent<ParticleEmitter>()->texture, emitter.texture);
}

TEST_F(ParticleEmitterTest, DeactivatingClearsItAndReactivatingPlaysAgain) {
    ParticleEmitter& emitter = makeEmitter();
    // Set after the component was added, so the first start is still made by hand; the flag
    // matters on reactivation.
    emitter.playOnAwake = true;
    emitter.play();
    engine.runFor(0.2f);
    ASSERT_GT(emitter.particleCount(), 0);
    emitter.gameObject().setActive(false);
    // No frame runs in between: deactivating has to clear the particles at once.
    EXPECT_EQ(emitter.particleCount(), 0);
    EXPECT_FALSE(emitter.isPlaying());
    engine.runFor(0.2f);
    emitter.gameObject().setActive(true);
    EXPECT_TRUE(emitter.isPlaying()) << "a pooled effect plays when it is taken out again";

    GameObject* copy = GameObject::instantiate(emitter.gameObject());
    EXPECT_EQ(copy->getComponent<ParticleEmitter>()->emissionRate, emitter.emissionRate);
    engine.runFor(0.2f);
    // Nothing calls play on the copy, so it has to start on its own.
    EXPECT_GT(copy->getComponent<ParticleEmitter>()->particleCount(), 0) << "the copy simulates too";
}

TEST_F(ParticleEmitterTest, NeverHoldsMoreThanItsMaximum) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.maxParticles = 30;
    emitter.emissionRate = 1000.0f;
    emitter.play();
    // 1000 per second for 0.3 s would make 300 particles, and none reaches its 0.5 s lifetime, so
    // the count sits exactly at the limit.
    engine.runFor(0.3f);
    EXPECT_EQ(emitter.particleCount(), 30);
}

// Effects that only show must leave the game's random sequence, and with it every seeded match,
// where it was; the game's own effects keep drawing from it as they always have.
TEST_F(ParticleEmitterTest, CosmeticDrawsLeaveTheGamesRandomSequenceAlone) {
    ParticleEmitter& emitter = makeEmitter();
    emitter.cosmeticDraws = true;
    // A copy of the stream, so drawing from it predicts the game's next number without advancing
    // the game's own stream.
    RandomStream expected = Random::game();
    emitter.emit(50);
    EXPECT_EQ(emitter.particleCount(), 50);
    EXPECT_EQ(Random::game().next(), expected.next());

    emitter.cosmeticDraws = false;
    // Copied afresh because the comparison above moved the game's stream on by one.
    RandomStream untouched = Random::game();
    emitter.emit(1);
    EXPECT_NE(Random::game().next(), untouched.next());
}

} // namespace
