/*
 * Checks how a kill count selects a power-up tier, and what that does to the fighter's attack
 * force and to the tier's effect and trail. The fixture builds a fighter with a list of tiers and
 * keeps them in made, in the same order, so a test can call PowerUp with a total of kills and
 * compare the tiers by index. Trails depend on a second input, ActiveTrail, and on the
 * isAlwayTrail flag.
 */
#include "fighter/PowerUpHandle.h"

#include "FighterRig.h"
#include "fighter/KillEffect.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using ka::KillEffect;
using katest::FighterRig;
using katest::makeFighter;

namespace {

constexpr float kBaseForce = 100.0f;

struct Tier {
    int kills;
    float bonus;
};

class PowerUpHandleTest : public ::testing::Test {
protected:
    // A fighter whose tiers sit, in the given order, below its tier parent; each tier has a visual
    // effect and a trail, both active as authored.
    FighterRig fighterWithTiers(const std::vector<Tier>& tiers, bool alwaysTrail = true) {
        return makeFighter("Bot", false, {0, 0.5f, 0}, [&](FighterRig& rig) {
            rig.fighter->m_ForceAttack = kBaseForce;
            GameObject* parent = GameObject::create("Tiers", &rig.object->transform());
            rig.powerUp->killEffectParent = parent;
            rig.powerUp->isAlwayTrail = alwaysTrail;
            for (const Tier& tier : tiers) {
                GameObject* object = GameObject::create("Tier", &parent->transform());
                auto* effect = object->addComponent<KillEffect>();
                effect->KillAmount = tier.kills;
                // The bonus is added to kBaseForce, not to the force of the tier before.
                effect->ForceBonus = tier.bonus;
                effect->Vfx = GameObject::create("Vfx", &object->transform());
                effect->Trail = GameObject::create("Trail", &object->transform());
                // Only the effect starts hidden. The trail is left as created, so a test can tell
                // whether the handle has switched it.
                effect->Vfx->setActive(false);
                made.push_back(effect);
            }
        });
    }

    Engine engine;
    std::vector<KillEffect*> made;
};

TEST_F(PowerUpHandleTest, TheHighestReachedTierReplacesThePreviousOne) {
    FighterRig bot = fighterWithTiers({{1, 10}, {3, 20}, {5, 40}});
    // The test runs no tick of its own, so the list has to be filled by the time makeFighter
    // returns.
    ASSERT_EQ(bot.powerUp->Effects.size(), 3u);
    const struct {
        int kills;
        float force;
        int inForce;
    } steps[] = {
        {1, kBaseForce + 10, 0}, {2, kBaseForce + 10, 0}, {3, kBaseForce + 20, 1}, {7, kBaseForce + 40, 2}};
    // The counts are totals, not increments. Two kills stay on the first tier, and seven give 100
    // + 40, not the sum of the three bonuses.
    for (const auto& step : steps) {
        bot.powerUp->PowerUp(step.kills);
        EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), step.force) << step.kills << " kills";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(made[i]->IsUse, i == step.inForce) << step.kills << " kills, tier " << i;
            EXPECT_EQ(made[i]->Vfx->activeSelf(), i == step.inForce) << step.kills << " kills, tier " << i;
        }
        EXPECT_EQ(bot.powerUp->currentEffect, made[step.inForce]);
    }
}

// Six kills reach both tiers and the later one in the list wins, giving 110 instead of 140. Tiers
// therefore have to be authored in ascending order of kills for the strongest to win.
TEST_F(PowerUpHandleTest, ListOrderNotKillCountDecidesAmongEligibleTiers) {
    FighterRig bot = fighterWithTiers({{5, 40}, {1, 10}});
    bot.powerUp->PowerUp(6);
    EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), kBaseForce + 10);
    EXPECT_TRUE(made[1]->IsUse);
}

TEST_F(PowerUpHandleTest, BelowEveryTierNothingComesIntoForce) {
    FighterRig bot = fighterWithTiers({{2, 10}});
    bot.powerUp->PowerUp(1);
    EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), kBaseForce);
    EXPECT_EQ(bot.powerUp->currentEffect, nullptr);
    EXPECT_FALSE(made[0]->Vfx->activeSelf());
}

TEST_F(PowerUpHandleTest, TierTrailsShowOnlyDuringTheSkillUnlessAlwaysOn) {
    FighterRig bot = fighterWithTiers({{1, 10}, {2, 20}}, false);
    bot.powerUp->PowerUp(1);
    EXPECT_FALSE(made[0]->Trail->activeSelf()) << "hidden when the tier comes into force";
    bot.powerUp->ActiveTrail(true);
    EXPECT_TRUE(made[0]->Trail->activeSelf());

    bot.powerUp->PowerUp(2);
    EXPECT_TRUE(made[0]->Trail->activeSelf()) << "a tier change leaves the earlier trail on";
    EXPECT_FALSE(made[1]->Trail->activeSelf());
    // Shows the second tier's trail, so that the next PowerUp has something to hide.
    bot.powerUp->ActiveTrail(true);
    bot.powerUp->PowerUp(2);
    EXPECT_FALSE(made[1]->Trail->activeSelf())
        << "re-choosing the tier hides its trail for the rest of the spin";
    EXPECT_FLOAT_EQ(bot.fighter->ForceAttack(), kBaseForce + 20) << "and leaves the force unchanged";
}

// With the flag set, neither PowerUp nor ActiveTrail(false) may touch the trail.
TEST_F(PowerUpHandleTest, AlwaysOnTrailsAreNeverSwitched) {
    FighterRig bot = fighterWithTiers({{1, 10}});
    bot.powerUp->PowerUp(1);
    EXPECT_TRUE(made[0]->Trail->activeSelf());
    bot.powerUp->ActiveTrail(false);
    EXPECT_TRUE(made[0]->Trail->activeSelf());
}

} // namespace
