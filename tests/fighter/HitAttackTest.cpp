/*
 * Follows a weapon's trigger touch through to its effects: damage, loss of control, mana, hit
 * counters, sparks, knock-back and the upward launch of stunned targets. The fixture rests the
 * blade behind its fighter, and strike() brings it onto a point and back, so each touch happens
 * when a test asks for it. Two separate time limits matter: a cooldown between hits, and an
 * interval between launches.
 */
#include "fighter/HitAttack.h"

#include "PhysicalFighter.h"
#include "core/PoolableObject.h"
#include "core/PoolingManager.h"
#include "match/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::GameManager;
using ka::HitAttack;
using katest::FighterRig;
using katest::makePhysicalFighter;

namespace {

// Where the weapon rests, beside its fighter and clear of everyone else.
const Vec3 kWeaponRest{0, 0, -1.0f};

// The attacker, who is the player, stands at the origin and the bot victim 1.5 m along x. The hip
// is the attacker's own transform, so knock-back is expected along x with almost nothing along z.
class HitAttackTest : public ::testing::Test {
protected:
    HitAttackTest() {
        katest::makeGround();
        // Sparks are taken from a pool, so its manager is made before any hit can ask for one.
        GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
        spark = GameObject::create("Spark");
        spark->setActive(false);
        attacker = makePhysicalFighter("Attacker", true, {0, 0.9f, 0}, [&](FighterRig& rig) {
            rig.fighter->m_ForceAttack = 300.0f;
            GameObject* blade = GameObject::create("Blade", &rig.object->transform());
            blade->transform().setLocalPosition(kWeaponRest);
            blade->addComponent<BoxCollider>(Vec3(0.4f))->setTrigger(true);
            weapon = blade->addComponent<HitAttack>();
            weapon->parent = rig.object;
            weapon->m_Controller = rig.fighter;
            weapon->hip = &rig.object->transform();
            weapon->m_HitVFXs.push_back({.Template = spark});
        });
        victim = makePhysicalFighter("Victim", false, {1.5f, 0.9f, 0});
        engine.runFrames(5);
    }

    // Moves the blade onto `point` (world), lets the trigger report, and takes it back.
    void strike(const Vec3& point) {
        // The target point is in world space, but the rest position is local, so the blade returns
        // to its fighter wherever that stands. The second tick lets the trigger see the blade
        // leave, so that the next strike counts as a new touch. One strike takes 0.04 s.
        weapon->transform().setPosition(point);
        engine.tick(0.02f);
        weapon->transform().setLocalPosition(kWeaponRest);
        engine.tick(0.02f);
    }

    int sparks() const {
        int count = 0;
        // Pooled copies are found by their component; the template was created without it and is
        // not counted. The name is compared by its beginning because a copy's name may carry a
        // suffix.
        for (auto* copy : engine.findObjectsOfType<ka::Core::PoolableObject>()) {
            count += copy->gameObject().name().starts_with("Spark") ? 1 : 0;
        }
        return count;
    }

    testing_support::TempDataFolder folder;
    Engine engine;
    GameObject* spark = nullptr;
    HitAttack* weapon = nullptr;
    FighterRig attacker;
    FighterRig victim;
};

TEST_F(HitAttackTest, AHitDamagesFreezesAndKnocksTheTargetAwayFromTheHip) {
    const int health = victim.fighter->Health();
    const Vec3 before = victim.object->transform().position();
    // The point is 0.3 m short of the victim's centre, on the side facing the attacker, and the
    // blade reaches 0.2 m around it.
    strike(before + Vec3(-0.3f, 0, 0));

    EXPECT_EQ(victim.fighter->Health(), health - attacker.fighter->Damage());
    EXPECT_EQ(victim.fighter->Killer, attacker.fighter);
    EXPECT_FALSE(victim.fighter->IsCanControl());
    EXPECT_FLOAT_EQ(attacker.fighter->Mana(), 5.0f);
    EXPECT_EQ(GameManager::Instance()->t_PlayerHit, 1);
    // The player dealt this hit, so the counter for hits received stays at 0.
    EXPECT_EQ(GameManager::Instance()->t_PlayerIsHit, 0);
    EXPECT_EQ(sparks(), 1);

    engine.runFor(0.5f);
    const Vec3 moved = victim.object->transform().position() - before;
    EXPECT_GT(moved.x, 0.5f) << "pushed along the line from the attacker's hip";
    EXPECT_LT(std::abs(moved.z), 0.05f);
    EXPECT_NEAR(attacker.object->transform().position().x, 0.0f, 0.05f) << "the attacker stays";
}

TEST_F(HitAttackTest, ASecondTouchWithinTheCooldownDoesNothingAtAll) {
    const Vec3 at = victim.object->transform().position() + Vec3(-0.3f, 0, 0);
    strike(at);
    const int health = victim.fighter->Health();
    // The first hit's knock-back is removed, so any speed found below would have to come from the
    // second touch.
    victim.fighter->m_root->setVelocity(Vec3(0));
    strike(at);
    EXPECT_EQ(victim.fighter->Health(), health);
    EXPECT_FLOAT_EQ(attacker.fighter->Mana(), 5.0f) << "not even mana";
    EXPECT_EQ(sparks(), 1);
    EXPECT_LT(glm::length(victim.fighter->m_root->velocity()), 0.5f) << "nor knock-back";

    engine.runFor(0.5f);
    // The point is worked out afresh because the victim may have moved since the first strike.
    strike(victim.object->transform().position() + Vec3(-0.3f, 0, 0));
    EXPECT_EQ(victim.fighter->Health(), health - attacker.fighter->Damage()) << "after 0.5 s it lands again";
}

TEST_F(HitAttackTest, ABodyThatIsNoFighterOnlyGivesMana) {
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition({-2, 0.5f, 0});
    auto* crateBody = crate->addComponent<Rigidbody>();
    crate->addComponent<BoxCollider>(Vec3(0.6f));
    // The crate starts with its underside 0.2 m above the floor, so it needs a moment to drop and
    // come to rest before its speed means anything.
    engine.runFor(0.3f);
    strike(crate->transform().position() + Vec3(0.2f, 0, 0));
    EXPECT_FLOAT_EQ(attacker.fighter->Mana(), 5.0f);
    EXPECT_EQ(sparks(), 0);
    EXPECT_LT(glm::length(crateBody->velocity()), 0.5f);
}

TEST_F(HitAttackTest, AStunnedTargetIsLaunchedAtMostOncePerInterval) {
    // The second flag permits launches of bots, which the victim is.
    GameManager::Instance()->SetForceUp(false, true);
    attacker.fighter->StunFlyForce = Vec3(0, 600, 0);
    victim.stun->m_StunDuration = 3.0f;
    victim.fighter->StunHit(1000);
    ASSERT_TRUE(victim.fighter->IsStuning());
    // Launched once: the second hit comes 0.04 s later, inside m_FlyForceInterval.
    strike(victim.object->transform().position() + Vec3(-0.3f, 0, 0));
    const float firstFly = victim.fighter->nextFlyTime;
    EXPECT_GT(victim.fighter->m_root->velocity().y, 5.0f);
    // Emptying this list lifts the cooldown, so the second strike counts as a hit and the launch
    // interval alone can hold the timer where it is.
    attacker.fighter->Attackers.clear();
    strike(victim.object->transform().position() + Vec3(-0.3f, 0, 0));
    EXPECT_EQ(victim.fighter->nextFlyTime, firstFly);
}

// Launches are left off here. The timer has to move past the current time all the same, while the
// victim's upward speed stays below 1.
TEST_F(HitAttackTest, WithoutLaunchesTheTimerStillAdvances) {
    attacker.fighter->StunFlyForce = Vec3(0, 600, 0);
    victim.stun->m_StunDuration = 3.0f;
    victim.fighter->StunHit(1000);
    strike(victim.object->transform().position() + Vec3(-0.3f, 0, 0));
    EXPECT_GT(victim.fighter->nextFlyTime, Time::time()) << "IsForceUpBot is off, but the hit was eligible";
    EXPECT_LT(victim.fighter->m_root->velocity().y, 1.0f);
}

TEST_F(HitAttackTest, TheDirectionIsZeroAtTheHip) {
    // At the hip the offset has no length, and normalising it would divide zero by zero, so a zero
    // vector is returned. The victim's offset of 1.5 m is scaled to length 1, which keeps the push
    // independent of distance.
    EXPECT_EQ(weapon->CalcForceDirection(attacker.object->transform()), Vec3(0));
    const Vec3 toVictim = weapon->CalcForceDirection(victim.object->transform());
    EXPECT_NEAR(glm::length(toVictim - Vec3(1, 0, 0)), 0.0f, 1e-3f);
}

} // namespace
