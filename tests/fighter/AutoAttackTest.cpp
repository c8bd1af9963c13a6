/*
 * Exercises the trigger sphere that switches a fighter's "Attack" animator flag, and the animator
 * behaviour that picks the attack variant. Bodies entering and leaving the sphere change the
 * detector's collider list, and the flag is expected to be on for as long as that list has an
 * entry. Deaths are handled apart from leaving: a dead body stays listed until a death is
 * announced. The variant test needs no fighters and drives a two-state controller by hand.
 */
#include "fighter/AutoAttack.h"

#include "PhysicalFighter.h"
#include "fighter/AttackBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/physics/SphereCollider.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;
using ka::AutoAttack;
using katest::FighterRig;
using katest::makePhysicalFighter;

namespace {

// Self stands at the origin with a reach of 1.5 m, Near is 1 m away and so inside it from the
// start, and Far waits at 8 m. The engine is a member declared ahead of the rigs, so it exists
// before the constructor body creates any object.
class AutoAttackTest : public ::testing::Test {
protected:
    AutoAttackTest() {
        katest::makeGround();
        self = makePhysicalFighter("Self", false, {0, 0.9f, 0}, [&](FighterRig& rig) {
            GameObject* reach = GameObject::create("Reach", &rig.object->transform());
            reach->addComponent<SphereCollider>(1.5f)->setTrigger(true);
            detector = reach->addComponent<AutoAttack>();
            detector->selfDetect = rig.object;
            detector->controller = rig.fighter;
            // The detector takes a bit mask rather than a layer index, hence layerBit.
            detector->layer = static_cast<int>(layerBit(katest::kBodyLayer));
            detector->detectTag = "Fighter";
        });
        near = makePhysicalFighter("Near", false, {1.0f, 0.9f, 0});
        far = makePhysicalFighter("Far", false, {8.0f, 0.9f, 0});
        // The overlap with Near is reported by the physics step, so a few frames pass here and
        // each test begins with one body listed.
        engine.runFrames(3);
    }

    bool attacking() const { return self.animator->getBool("Attack"); }

    testing_support::TempDataFolder folder;
    Engine engine;
    AutoAttack* detector = nullptr;
    FighterRig self, near, far;
};

TEST_F(AutoAttackTest, AnEnemyInReachStartsTheAttackAndLeavingStopsIt) {
    ASSERT_EQ(detector->colliders.size(), 1u) << "our own body is not listed";
    EXPECT_TRUE(attacking());

    // A moved transform reaches the trigger with the next physics steps, so frames are run after
    // each move before the list is read.
    far.object->transform().setPosition({0, 0.9f, 1.0f});
    engine.runFrames(2);
    EXPECT_EQ(detector->colliders.size(), 2u);

    near.object->transform().setPosition({-8, 0.9f, 0});
    engine.runFrames(2);
    EXPECT_TRUE(attacking()) << "one body is still in reach";
    far.object->transform().setPosition({8, 0.9f, 8});
    engine.runFrames(2);
    EXPECT_TRUE(detector->colliders.empty());
    EXPECT_FALSE(attacking());
}

TEST_F(AutoAttackTest, TheSameBodyIsListedOnceAndOnlyTaggedBodiesOnTheLayerCount) {
    // Near is already listed, so calling the handler by hand stands for a repeated report of the
    // same body.
    detector->OnTriggerEnter(*near.object->getComponent<Collider>());
    EXPECT_EQ(detector->colliders.size(), 1u);

    // The prop has the right layer but no tag, and the other sphere has the tag but not the layer.
    // Both centres are 1 m away, well inside the 1.5 m reach, so only the filter can keep them
    // out.
    GameObject* prop = GameObject::create("Prop");
    prop->setLayer(katest::kBodyLayer);
    prop->transform().setPosition({0, 0.9f, -1.0f});
    prop->addComponent<SphereCollider>(0.3f);
    GameObject* wrongLayer = GameObject::create("Ghost");
    wrongLayer->setTag("Fighter");
    wrongLayer->transform().setPosition({-1.0f, 0.9f, 0});
    wrongLayer->addComponent<SphereCollider>(0.3f);
    engine.runFrames(2);
    EXPECT_EQ(detector->colliders.size(), 1u);
}

TEST_F(AutoAttackTest, ADeadFighterKeepsTheAttackGoingUntilTheNextDeathAnnouncement) {
    // Setting the field directly skips TakeDamage, so no death is announced and Near stays listed.
    // Far was never in reach, yet its real death makes the detector drop Near.
    near.fighter->isDeath = true;
    engine.runFrames(2);
    EXPECT_TRUE(attacking());
    far.fighter->TakeDamage(100000);
    EXPECT_TRUE(detector->colliders.empty()) << "purged on OnDeath";
    EXPECT_FALSE(attacking());
}

TEST(AttackBehaviorTest, DrawsTheVariantFromTheHalfOpenRange) {
    Engine engine;
    auto controller = std::make_shared<AnimatorController>();
    // Starting at -1 makes a missed draw visible, since -1 would then turn up in the set.
    controller->addInt("AttackType", -1);
    controller->addBool("Attack");
    controller->addState("Idle", nullptr);
    controller->addState("Attack", nullptr).addBehaviour<ka::AttackBehavior>().RangeRandom = {0, 3};
    controller->addTransition("Idle", "Attack").ifTrue("Attack").duration(0);
    controller->addTransition("Attack", "Idle").ifFalse("Attack").duration(0);
    auto* animator = GameObject::create("Skeleton")->addComponent<Animator>(controller);
    std::set<int> drawn;
    // The variant is drawn on entering the state, so every round has to leave it again. With three
    // equally likely values, the chance that 60 draws miss one is below one in a billion.
    for (int i = 0; i < 60; ++i) {
        animator->setBool("Attack", true);
        engine.runFrames(2);
        drawn.insert(animator->getInteger("AttackType"));
        animator->setBool("Attack", false);
        engine.runFrames(2);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

    ka::AttackBehavior single;
    // From 2 up to but excluding 2 there is no integer to draw, so the start value has to serve.
    single.RangeRandom = {2, 2};
    single.OnStateEnter(*animator, animator->getCurrentAnimatorStateInfo());
    EXPECT_EQ(animator->getInteger("AttackType"), 2) << "an empty range gives its start";
}

} // namespace
