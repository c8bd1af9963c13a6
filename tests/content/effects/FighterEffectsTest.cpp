/*
 * Plays the fighter emoji effects outside the pool and follows their particles over time. A copy
 * of each template is made, and the engine is stepped through birth, pop, drift and end, with
 * particle snapshots kept along the way so that later states can be measured against earlier ones.
 * The checks are relative, such as growth or rise since a snapshot, so they do not fix exact sizes
 * or positions.
 */
#include "content/effects/FighterEffects.h"

#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace engine;

namespace {

// The emitters belong to the copies in the engine, so these pointers are good only while the
// copies live.
struct Shown {
    std::string name;
    ParticleEmitter* face = nullptr;
    ParticleEmitter* sparkles = nullptr;
};

TEST(FighterEffectsTest, EmojisPopAFaceThatFloatsUpAndFadesBeforeTheirCopyGoesBack) {
    Engine engine;
    const ka::content::FighterEffects effects = ka::content::buildFighterEffects(nullptr);
    std::set<std::string> positive, negative;
    std::set<const Texture*> faces;
    std::vector<Shown> shown;
    float release = 0.0f;
    for (const auto* list : {&effects.positiveEmojis, &effects.negativeEmojis}) {
        for (const ka::Core::EffectInfo& info : *list) {
            (list == &effects.positiveEmojis ? positive : negative).insert(info.Template->name());
            // The longest delay of the whole set decides how far the engine is run at the end.
            release = std::max(release, info.autoReleaseDelay);
            // As a pool hands it out: an active copy that plays on its own.
            GameObject* copy = GameObject::instantiate(*info.Template.get(), nullptr);
            Transform* sparkles = copy->transform().find("Sparkles");
            ASSERT_NE(sparkles, nullptr) << info.Template->name();
            shown.push_back({info.Template->name(), copy->getComponent<ParticleEmitter>(),
                             sparkles->gameObject().getComponent<ParticleEmitter>()});
            ASSERT_NE(shown.back().face, nullptr);
            ASSERT_NE(shown.back().face->texture, nullptr);
            faces.insert(shown.back().face->texture.get());
        }
    }
    EXPECT_EQ(positive, (std::set<std::string>{"Emoji_Grin", "Emoji_Star", "Emoji_Heart"}));
    EXPECT_EQ(negative, (std::set<std::string>{"Emoji_Dizzy", "Emoji_Skull", "Emoji_Angry"}));
    // Textures are collected by address, so two emojis sharing one would make the set smaller than
    // the list.
    EXPECT_EQ(faces.size(), shown.size()) << "each emoji shows its own face";

    // Returns the particle by value, so a snapshot keeps its age while the emitter moves on. The
    // count is checked with EXPECT because googletest's ASSERT cannot be used in a function that
    // returns a value.
    const auto faceParticle = [](const Shown& s) {
        EXPECT_EQ(s.face->particleCount(), 1) << s.name;
        return s.face->particles().front();
    };
    engine.tick(1.0f / 60.0f);
    std::vector<ParticleEmitter::Particle> born;
    for (const Shown& s : shown) {
        born.push_back(faceParticle(s));
    }
    engine.runFor(0.18f);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& s = shown[i];
        const ParticleEmitter::Particle now = faceParticle(s);
        EXPECT_GT(s.face->sizeOf(now), 2.5f * s.face->sizeOf(born[i])) << s.name << " pops";
        EXPECT_GT(s.sparkles->particleCount(), 3) << s.name;
    }
    std::vector<ParticleEmitter::Particle> popped;
    for (const Shown& s : shown) {
        popped.push_back(faceParticle(s));
    }
    engine.runFor(1.0f);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& s = shown[i];
        const ParticleEmitter::Particle late = faceParticle(s);
        const Mat4 pose = s.face->transform().localToWorld();
        // Both snapshots are placed with the same pose, so the difference is the particle's own
        // rise and not a movement of the copy.
        EXPECT_GT(s.face->worldPosition(late, pose).y, s.face->worldPosition(popped[i], pose).y + 0.25f)
            << s.name << " floats up";
        EXPECT_NEAR(s.face->sizeOf(late), s.face->sizeOf(popped[i]), 0.1f) << s.name << " keeps its size";
        EXPECT_LT(s.face->colorOf(late).a, 0.5f) << s.name << " fades";
    }
    // About 1.2 s have passed by now (one frame, 0.18 s and 1.0 s), so this brings the total to
    // roughly the longest release delay.
    engine.runFor(release - 1.2f + 1e-3f);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.face->particleCount() + s.sparkles->particleCount(), 0) << s.name << " is over";
    }
}

} // namespace
