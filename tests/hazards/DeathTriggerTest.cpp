#include "hazards/DeathTrigger.h"

#include "HazardScene.h"
#include "TrapFighters.h"
#include "analytics/AnalyticsSetup.h"
#include "fighter/RagdollPart.h"
#include "match/GameManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

using namespace hazards_test;
using ka::DeathTrigger;
using ka::GameManager;
using katest::FighterRig;

namespace {

class DeathTriggerTest : public ::testing::Test, protected TrapFighters {
protected:
    // A kill zone round the spot at x = 10 where fighters are put to fall in.
    DeathTrigger* makeKillZone() {
        GameObject* volume = makeVolume(kZone + Vec3(0.0f, 1.0f, 0.0f), Vec3(3.0f, 3.0f, 3.0f));
        zone = volume->addComponent<DeathTrigger>();
        zone->detectLayer = kFighterMask;
        volume->setActive(true);
        return zone;
    }
    void enter(const FighterRig& rig) {
        rig.object->transform().setPosition(kZone + Vec3(0.0f, 0.9f, 0.0f));
        engine.tick(0.02f);
    }
    void leave(const FighterRig& rig) {
        rig.object->transform().setPosition(Vec3(-10.0f, 0.9f, 0.0f));
        engine.tick(0.02f);
    }

    const Vec3 kZone{10.0f, 0.0f, 0.0f};
    DeathTrigger* zone = nullptr;
};

enum class Striker { None, Other, Itself };

struct CreditCase {
    const char* name;
    Striker striker;
    int credited; // kills credited to the other fighter
};

void PrintTo(const CreditCase& c, std::ostream* out) {
    *out << c.name;
}

class DeathTriggerCreditTest : public DeathTriggerTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(DeathTriggerCreditTest, KillsOnceAndCreditsOnlyAnotherLastStriker) {
    const CreditCase& c = GetParam();
    makeKillZone();
    FighterRig victim = fighter("Victim", Vec3(0.0f));
    FighterRig other = fighter("Other", Vec3(3.0f, 0.0f, 0.0f));
    engine.tick(0.02f);
    if (c.striker == Striker::Other) {
        victim.fighter->Killer = other.fighter;
    } else if (c.striker == Striker::Itself) {
        victim.fighter->Killer = victim.fighter;
    }
    const int health = victim.fighter->Health();

    enter(victim);
    EXPECT_TRUE(victim.fighter->IsDeath());
    EXPECT_EQ(victim.fighter->Health(), health) << "a kill zone leaves the health as it was";
    EXPECT_EQ(GameManager::Instance()->GetPlayers().size(), 1u) << "the dead fighter left the match";
    EXPECT_EQ(other.fighter->Kill(), c.credited);
    EXPECT_EQ(other.fighter->ExpGain(), 7 * c.credited) << "the reward of a kill without a victim";
    EXPECT_FLOAT_EQ(other.fighter->GoldGain(), 11.0f * static_cast<float>(c.credited));
    EXPECT_EQ(victim.fighter->Kill(), 0);

    leave(victim);
    enter(victim);
    EXPECT_EQ(other.fighter->Kill(), c.credited) << "a dead fighter is never counted twice";
}

INSTANTIATE_TEST_SUITE_P(Strikers, DeathTriggerCreditTest,
                         ::testing::Values(CreditCase{"another fighter", Striker::Other, 1},
                                           CreditCase{"nobody", Striker::None, 0},
                                           CreditCase{"itself", Striker::Itself, 0}));

TEST_F(DeathTriggerTest, PushesTheVictimAndLetsItFloatOnWithoutGravity) {
    zone = makeKillZone();
    zone->isAddForce = true;
    zone->force = Vec3(120.0f, 60.0f, 0.0f);
    zone->isDisableGravity = true;
    // The root is one of the fighter's limbs, as the hips are on the real fighter.
    FighterRig victim = fighter("Victim", Vec3(0.0f), [](FighterRig& rig) {
        rig.object->addComponent<ConfigurableJoint>();
        rig.fighter->ragdollParts.emplace_back(rig.object->addComponent<ka::RagdollPart>());
    });
    engine.tick(0.02f);
    enter(victim);
    ASSERT_TRUE(victim.fighter->IsDeath());
    EXPECT_FALSE(victim.fighter->GetRootPhysic()->useGravity());
    EXPECT_NEAR(glm::length(momentum(victim) - zone->force), 0.0f, 1e-2f) << "the push survives";
    engine.runFor(0.3f);
    EXPECT_NEAR(glm::length(victim.fighter->GetRootPhysic()->velocity() - Vec3(2.0f, 1.0f, 0.0f)), 0.0f,
                1e-2f)
        << "floating on";
}

TEST_F(DeathTriggerTest, ThePlayersFallIsReportedAsATrapDeath) {
    GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
    makeKillZone();
    FighterRig player = katest::makePhysicalFighter("Player", true, Vec3(0.0f, 0.9f, 0.0f));
    fighter("Bot", Vec3(3.0f, 0.0f, 0.0f)); // keeps the match open
    engine.tick(0.02f);
    enter(player);
    ASSERT_TRUE(player.fighter->IsDeath());

    std::vector<std::string> deaths;
    std::ifstream log(folder.path() / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["event"] == "death ") {
            deaths.push_back(event["params"][0][0].get<std::string>());
        }
    }
    EXPECT_EQ(deaths, std::vector<std::string>{"player_trap_death"});
}

TEST_F(DeathTriggerTest, IgnoresFightersOffItsLayers) {
    makeKillZone();
    zone->detectLayer = static_cast<int>(layerBit(kOtherLayer));
    FighterRig bot = fighter("Bot", Vec3(0.0f));
    engine.tick(0.02f);
    enter(bot);
    EXPECT_FALSE(bot.fighter->IsDeath());

    EXPECT_EQ(GameManager::Instance()->GetPlayers().size(), 1u);
}

} // namespace
