/*
 * These tests run a fighter's spin skill through its timeline and check what it changes and
 * restores. The spinner helper builds a fighter with all the parts the skill touches and stores
 * the skill and trail in the fixture. A spin starts in three ways here: a direct UseSkill call, a
 * posted click event for the player, or a body entering a bot's sensor. From the start, the hit
 * box opens at 0.5 s, closes at 1.0 s and the spin ends at 1.5 s.
 */
#include "fighter/SkillHandle.h"

#include "PhysicalFighter.h"
#include "core/EventDispatcherExtension.h"
#include "fighter/AutoUseSkill.h"
#include "fighter/KillEffect.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::SkillHandle;
using katest::FighterRig;
using katest::makePhysicalFighter;

namespace {

constexpr float kBaseForce = 100.0f;

class SkillHandleTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are built, so the engine already exists when the
    // ground is made.
    SkillHandleTest() { katest::makeGround(); }

    // A fighter with its spin skill, a weapon collider, an attack detector object, a skill effect and a
    // power-up tier with a trail that shows only while spinning.
    FighterRig spinner(const std::string& name, bool isPlayer, const Vec3& position) {
        return makePhysicalFighter(name, isPlayer, position, [&](FighterRig& rig) {
            rig.fighter->m_ForceAttack = kBaseForce;
            auto* joint = rig.object->addComponent<ConfigurableJoint>();
            GameObject* blade = GameObject::create("Blade", &rig.object->transform());
            blade->transform().setLocalPosition({0, 0, 2.0f});
            auto* bladeCollider = blade->addComponent<SphereCollider>(0.1f);
            bladeCollider->setTrigger(true);
            rig.fighter->isAlwaysTurnWeapon = false;
            rig.fighter->AssignAttackCollider(bladeCollider, true);

            GameObject* tiers = GameObject::create("Tiers", &rig.object->transform());
            auto* tier = GameObject::create("Tier", &tiers->transform())->addComponent<ka::KillEffect>();
            // One kill reaches this tier, which is why the timeline test calls PowerUp(1) before
            // it looks at the trail.
            tier->KillAmount = 1;
            tier->Vfx = GameObject::create("Glow", &tier->transform());
            tier->Trail = GameObject::create("Trail", &tier->transform());
            rig.powerUp->killEffectParent = tiers;
            rig.powerUp->isAlwayTrail = false;

            skill = rig.object->addComponent<SkillHandle>();
            skill->rootJoint = joint;
            skill->m_Anim = rig.animator;
            skill->m_Move = rig.movement;
            skill->m_Controller = rig.fighter;
            skill->m_AutoAttack = GameObject::create("Reach", &rig.object->transform());
            skill->m_powerUp = rig.powerUp;
            skill->vfx = GameObject::create("Swirl", &rig.object->transform());
            skill->vfx->setActive(false);
            trail = tier->Trail.get();
        });
    }

    // Declared before the engine, so it is created first and outlives the engine when the fixture
    // is torn down.
    testing_support::TempDataFolder folder;
    Engine engine;
    // Both pointers refer to the fighter that spinner built last. Fighters made directly with
    // makePhysicalFighter leave them alone.
    SkillHandle* skill = nullptr;
    GameObject* trail = nullptr;
};

TEST_F(SkillHandleTest, ASpinRunsOnItsTimelineAndUndoesEverythingAtTheEnd) {
    FighterRig bot = spinner("Bot", false, {0, 0.9f, 0});
    engine.tick(1.0f / 60.0f);
    bot.powerUp->PowerUp(1);
    // Read after the power-up, so that any force the tier adds belongs to the baseline the spin
    // must return to.
    const float force = bot.fighter->ForceAttack();
    bot.fighter->m_Mana = 100.0f;

    // UseSkill applies these changes at once, with no frame in between; only the effect waits for
    // the next tick.
    skill->UseSkill();
    EXPECT_TRUE(bot.fighter->IsUsingSkill());
    EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), force + 150.0f);
    EXPECT_FLOAT_EQ(bot.fighter->Mana(), 0.0f);
    EXPECT_FALSE(bot.fighter->IsCanControl()) << "a bot stands still while it spins";
    EXPECT_TRUE(bot.animator->getBool("Skill"));
    EXPECT_FALSE(skill->m_AutoAttack->activeSelf());
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_FALSE(bot.fighter->m_root->isKinematic()) << "the spin turns a physical body";
    EXPECT_FALSE(bot.fighter->m_WeaponCollider[0]->enabled());
    engine.tick(1.0f / 60.0f);
    EXPECT_TRUE(skill->vfx->activeSelf()) << "no effect delay: on from the next frame";

    // One frame plus 0.6 s puts the clock about 0.62 s into the spin, inside the hit window of 0.5
    // to 1.0 s. The next 0.5 s lead to about 1.12 s, past the window but before the end at 1.5 s.
    engine.runFor(0.6f);
    EXPECT_TRUE(bot.fighter->m_WeaponCollider[0]->enabled()) << "the hit box opens at 0.5 s";
    engine.runFor(0.5f);
    EXPECT_FALSE(bot.fighter->m_WeaponCollider[0]->enabled()) << "and closes at 1.0 s";
    EXPECT_TRUE(bot.fighter->IsUsingSkill());
    // The 2 s limit ends the loop if the spin never finishes, and the time check below then fails
    // instead of the test hanging.
    while (bot.fighter->IsUsingSkill() && Time::time() < 2.0f) {
        engine.tick(1.0f / 60.0f);
    }
    // The spin began one frame into the scene, so it ends near 1.52 s; the tolerance covers that
    // frame and the step size.
    EXPECT_NEAR(Time::time(), 1.5f, 0.05f) << "the turn ends 1.5 s after the start";
    EXPECT_LT(angleBetween(skill->rootJoint->targetRotation, identityQuat()), 1.0f) << "aimed at yaw 0";

    EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), force);
    EXPECT_TRUE(bot.fighter->IsCanControl());
    EXPECT_FALSE(bot.animator->getBool("Skill"));
    EXPECT_TRUE(skill->m_AutoAttack->activeSelf());
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_FALSE(bot.fighter->m_root->isKinematic());
    EXPECT_FALSE(skill->vfx->activeSelf());
}

TEST_F(SkillHandleTest, TheButtonNeedsAFullBarAndAFighterThatIsNotStunned) {
    FighterRig player = spinner("Player", true, {0, 0.9f, 0});
    engine.tick(1.0f / 60.0f);
    player.stun->m_StunDuration = 1.0f;

    const auto press = [] { ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::SkillClick); };
    // One short of the 100 that counts as a full bar.
    player.fighter->m_Mana = 99.0f;
    press();
    EXPECT_FALSE(player.fighter->IsUsingSkill());

    player.fighter->m_Mana = 100.0f;
    // A hit this large stuns at once, so the full bar is there and only the stun can refuse the
    // press.
    player.fighter->StunHit(1000);
    press();
    EXPECT_FALSE(player.fighter->IsUsingSkill()) << "stunned";
    // Just past the 1 s stun set above. The bar is not topped up by the test before the next
    // press.
    engine.runFor(1.1f);
    press();
    EXPECT_TRUE(player.fighter->IsUsingSkill()) << "once the stun is over";
    EXPECT_TRUE(player.fighter->IsCanControl()) << "the player keeps walking while spinning";
}

TEST_F(SkillHandleTest, AFighterThatDiesMidSpinStillFinishesIt) {
    FighterRig bot = spinner("Bot", false, {0, 0.9f, 0});
    engine.tick(1.0f / 60.0f);
    bot.fighter->m_Mana = 100.0f;
    skill->UseSkill();
    bot.fighter->TakeDamage(100000);
    // Longer than the whole 1.5 s spin. The bonus must be gone as well: the force returns to 100
    // rather than staying at 250.
    engine.runFor(1.6f);
    EXPECT_FALSE(bot.fighter->IsUsingSkill());
    EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), kBaseForce);
}

TEST_F(SkillHandleTest, ABotFiresOnlyWhenABodyEntersWithTheBarFull) {
    FighterRig bot = spinner("Bot", false, {0, 0.9f, 0});
    GameObject* sensor = GameObject::create("Skill sensor", &bot.object->transform());
    sensor->addComponent<SphereCollider>(2.0f)->setTrigger(true);
    auto* autoUse = sensor->addComponent<ka::AutoUseSkill>();
    autoUse->m_Skill = skill;
    autoUse->m_Controller = bot.fighter;
    autoUse->m_DetectMask = static_cast<int>(layerBit(katest::kBodyLayer));
    // The bar is full while the bot's own body enters its sensor, so only the check for its own
    // body can keep the skill from firing.
    bot.fighter->m_Mana = 100.0f;
    engine.runFrames(3);
    ASSERT_FALSE(bot.fighter->IsUsingSkill()) << "its own body entered the volume";

    // Lowered before the other fighter appears 1 m away, inside the sensor's radius of 2, so its
    // entry happens with too little mana. Filling the bar while it stays inside must not count as
    // a new entry.
    bot.fighter->m_Mana = 50.0f;
    FighterRig other = makePhysicalFighter("Other", false, {1.0f, 0.9f, 0});
    engine.runFrames(3);
    bot.fighter->m_Mana = 100.0f;
    engine.runFrames(3);
    EXPECT_FALSE(bot.fighter->IsUsingSkill()) << "an entry while the bar was low does not fire it later";

    // Moved well outside and given frames to register the exit, so that coming back is a fresh
    // entry, this time with a full bar.
    other.object->transform().setPosition({8, 0.9f, 0});
    engine.runFrames(3);
    other.object->transform().setPosition({1.0f, 0.9f, 0});
    engine.runFrames(3);
    EXPECT_TRUE(bot.fighter->IsUsingSkill());
}

} // namespace
