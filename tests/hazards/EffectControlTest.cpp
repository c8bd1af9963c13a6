/*
 * Tests two scripts that drive particle emitters: one blinks the emitters on and below its object
 * on a timer, the other starts its emitter when its body touches an object with the right tag.
 * Each scene is built in a fresh Engine, which is then run to chosen times at which the emitters'
 * playing state is read.
 */
#include "HazardScene.h"
#include "hazards/FlameControl.h"
#include "hazards/SmokeControl.h"
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

using namespace hazards_test;
using ka::FlameControl;
using ka::SmokeControl;

namespace {

TEST(FlameControlTest, BlinksOffForASecondThenOnAndOffEveryTwoSeconds) {
    Engine engine;
    GameObject* flames = GameObject::create("Flames");
    // Kept inactive while it is built, so that the control wakes with the child emitters already
    // in their final state.
    flames->setActive(false);
    auto* own = flames->addComponent<ParticleEmitter>();
    auto* child = GameObject::create("Jet", &flames->transform())->addComponent<ParticleEmitter>();
    GameObject* spare = GameObject::create("Spare", &flames->transform());
    auto* inactive = spare->addComponent<ParticleEmitter>();
    spare->setActive(false);
    auto* control = flames->addComponent<FlameControl>();
    flames->setActive(true);

    engine.tick(kFrame);
    ASSERT_EQ(control->flameSpawners.size(), 2u) << "only the active emitters are collected";

    // The samples sit within 0.05 s, three frames, of the switches at 1, 3, 5 and 7 s. They must
    // be in ascending order, because runUntil() measures from the engine's start and cannot go
    // back.
    struct Moment {
        double time;
        bool burning;
    };
    // The emitters play on enable by default; the flames still start dark.
    for (const Moment m :
         {Moment{0.5, false}, Moment{0.99, false}, Moment{1.05, true}, Moment{2.95, true},
          Moment{3.05, false}, Moment{4.95, false}, Moment{5.05, true}, Moment{7.05, false}}) {
        SCOPED_TRACE(m.time);
        runUntil(engine, m.time);
        EXPECT_EQ(control->isPlaying, m.burning);
        EXPECT_EQ(own->isPlaying(), m.burning);
        EXPECT_EQ(child->isPlaying(), m.burning);
    }
    EXPECT_FALSE(inactive->isPlaying());
}

TEST(SmokeControlTest, PuffsOnlyWhenTouchingAnObjectTaggedGround) {
    for (const char* tag : {"Ground", "Untagged"}) {
        SCOPED_TRACE(tag);
        Engine engine;
        makeFloor(tag);
        Rigidbody* rock = makeBall(Vec3(0.0f, 2.0f, 0.0f));
        // A trigger 0.1 m larger than the solid ball, so it meets the floor before the ball comes
        // to rest.
        rock->gameObject().addComponent<SphereCollider>(0.4f)->setTrigger(true);
        auto* smoke = rock->gameObject().addComponent<ParticleEmitter>();
        // Off, so that only the touch can start the emitter.
        smoke->playOnAwake = false;
        rock->gameObject().addComponent<SmokeControl>();

        // The trigger has 1.6 m to fall, which takes about 0.57 s: 0.2 s is still in the air and
        // 1.2 s is well after landing.
        engine.runFor(0.2f);
        EXPECT_FALSE(smoke->isPlaying()) << "still falling";
        engine.runFor(1.0f);
        EXPECT_EQ(smoke->isPlaying(), std::string(tag) == "Ground");
    }
}

} // namespace
