/*
 * Tests a kill zone with fighters in a running engine: a fighter is teleported into the volume,
 * one step is run, and then its death, the match's player list and the gains of its last striker
 * are checked. The fixture builds the zone and moves fighters in and out. Two parameterized suites
 * vary who struck last and how that striker died; the single tests cover the push, the analytics
 * log and the layer filter. Each test ticks once before it sends a fighter into the zone.
 */
#include "hazards/DeathTrigger.h"

#include "HazardScene.h"
#include "TrapFighters.h"
#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "fighter/RagdollPart.h"
#include "match/GameManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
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
        // The box spans x from 8.5 to 11.5 and y from -0.5 to 2.5, so a root placed at (10, 0.9,
        // 0) by enter() lies well inside, while fighters standing near the origin stay clear.
        GameObject* volume = makeVolume(kZone + Vec3(0.0f, 1.0f, 0.0f), Vec3(3.0f, 3.0f, 3.0f));
        zone = volume->addComponent<DeathTrigger>();
        // Set while the volume is still inactive, so the zone wakes with its layers in place.
        zone->detectLayer = kFighterMask;
        volume->setActive(true);
        return zone;
    }
    void enter(const FighterRig& rig) {
        // A teleport, not a walk: the zone has just the one tick below to notice the fighter, and
        // the tests check the result straight after.
        rig.object->transform().setPosition(kZone + Vec3(0.0f, 0.9f, 0.0f));
        engine.tick(0.02f);
    }
    void leave(const FighterRig& rig) {
        // This is 18.5 m from the zone's near face. The tick lets the exit be seen, so that a
        // later enter() counts as a new entry.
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
    // Also the factor for the expected experience and gold, so 0 demands that neither was paid.
    int credited; // kills credited to the other fighter
};

// GoogleTest finds this through the namespace of CreditCase and prints the name instead of raw
// bytes when a case fails.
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
    // The last striker is written straight into the victim, so no damage is dealt and the health
    // compared below can change only through the zone. The None case leaves the field as the
    // fighter was built.
    if (c.striker == Striker::Other) {
        victim.fighter->Killer = other.fighter;
    } else if (c.striker == Striker::Itself) {
        victim.fighter->Killer = victim.fighter;
    }
    const int health = victim.fighter->Health();

    enter(victim);
    EXPECT_TRUE(victim.fighter->IsDeath());
    EXPECT_EQ(victim.fighter->Health(), health) << "a kill zone leaves the health as it was";
    // Two fighters joined, so one left means that the victim was removed and the other was not.
    EXPECT_EQ(GameManager::Instance()->GetPlayers().size(), 1u) << "the dead fighter left the match";
    EXPECT_EQ(other.fighter->Kill(), c.credited);
    EXPECT_EQ(other.fighter->ExpGain(), 7 * c.credited) << "the reward of a kill without a victim";
    // With one credited kill this is GoldOther plus GoldOtherLevelMulti taken once, for level 1;
    // with none it is zero.
    EXPECT_FLOAT_EQ(other.fighter->GoldGain(), (static_cast<float>(ka::GameConstant::GoldOther) +
                                                ka::GameConstant::GoldOtherLevelMulti) *
                                                   static_cast<float>(c.credited))
        << "the gold of a kill without a victim at level 1";
    // Matters most in the "itself" case, where a kill credited blindly to Killer would show up
    // here.
    EXPECT_EQ(victim.fighter->Kill(), 0);

    // The dead body is taken out and put in again, because staying inside would give the zone no
    // second entry to react to.
    leave(victim);
    enter(victim);
    EXPECT_EQ(other.fighter->Kill(), c.credited) << "a dead fighter is never counted twice";
}

// The names may hold spaces because they are used only for printing; GoogleTest numbers the
// generated tests by default.
INSTANTIATE_TEST_SUITE_P(Strikers, DeathTriggerCreditTest,
                         ::testing::Values(CreditCase{"another fighter", Striker::Other, 1},
                                           CreditCase{"nobody", Striker::None, 0},
                                           CreditCase{"itself", Striker::Itself, 0}));

enum class StrikerFate { KilledByAHit, FellIntoTheZone };

struct DeadStrikerCase {
    const char* name;
    StrikerFate fate;
};

void PrintTo(const DeadStrikerCase& c, std::ostream* out) {
    *out << c.name;
}

class DeathTriggerDeadStrikerTest : public DeathTriggerTest,
                                    public ::testing::WithParamInterface<DeadStrikerCase> {};

// The victim's last striker died before the victim fell: nobody is credited and nobody dies twice.
TEST_P(DeathTriggerDeadStrikerTest, ADeadStrikerIsNeitherCreditedNorKilledAgain) {
    makeKillZone();
    FighterRig victim = fighter("Victim", Vec3(0.0f));
    FighterRig striker = fighter("Striker", Vec3(3.0f, 0.0f, 0.0f));
    // Serves as the striker's killer in the hit case, and is the one fighter still alive at the
    // end.
    FighterRig third = fighter("Third", Vec3(-3.0f, 0.0f, 0.0f));
    engine.tick(0.02f);
    // Counts OnDeath events by sender. Indexing a sender that never raised one inserts 0, so the
    // reads below are valid for any fighter.
    std::map<const engine::Component*, int> deaths;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::OnDeath,
        ka::EventListener([&](engine::Component* sender, const ka::EventPayload&) { deaths[sender]++; }));
    victim.fighter->Killer = striker.fighter;
    if (GetParam().fate == StrikerFate::KilledByAHit) {
        // Killer is set before the damage so that the death already has somebody to credit; the
        // assertion after this block confirms that 1000 was enough to kill.
        striker.fighter->Killer = third.fighter;
        striker.fighter->TakeDamage(1000);
    } else {
        // The body is moved out again so that the victim later falls into an empty zone.
        enter(striker);
        leave(striker);
    }
    ASSERT_TRUE(striker.fighter->IsDeath());
    // Taken after the striker's death and not written as constants, because the two fates leave
    // different values: a hit lowers the health and credits the third fighter, while a fall does
    // neither.
    const int strikerHealth = striker.fighter->Health();
    const int strikerDeaths = deaths[striker.fighter];
    const int thirdKills = third.fighter->Kill();

    enter(victim);
    EXPECT_TRUE(victim.fighter->IsDeath());
    EXPECT_EQ(striker.fighter->Kill(), 0) << "no kill for a dead fighter";
    EXPECT_EQ(striker.fighter->ExpGain(), 0);
    EXPECT_FLOAT_EQ(striker.fighter->GoldGain(), 0.0f);
    EXPECT_EQ(striker.fighter->Health(), strikerHealth) << "a dead body is not healed";
    EXPECT_EQ(deaths[striker.fighter], strikerDeaths) << "the striker does not die again";
    EXPECT_EQ(third.fighter->Kill(), thirdKills) << "nor is its own killer credited again";
    // Three joined; the striker and the victim are gone.
    EXPECT_EQ(GameManager::Instance()->GetPlayers().size(), 1u) << "only the third fighter is left";

    // The fall left the victim's health untouched, so health alone would not stop this hit: the
    // fighter must refuse it because it is already dead.
    const int victimHealth = victim.fighter->Health();
    victim.fighter->Killer = third.fighter;
    victim.fighter->TakeDamage(1000);
    EXPECT_EQ(victim.fighter->Health(), victimHealth) << "a fighter dead in the zone takes no damage";
    // The expected count is 0, not 1: a fall into the zone raises no OnDeath with the victim as
    // sender, so a 1 here could come only from the later hit.
    EXPECT_EQ(deaths[victim.fighter], 0) << "and is not killed a second time by a hit";
    EXPECT_EQ(third.fighter->Kill(), thirdKills);
}

INSTANTIATE_TEST_SUITE_P(Fates, DeathTriggerDeadStrikerTest,
                         ::testing::Values(DeadStrikerCase{"killed by a hit", StrikerFate::KilledByAHit},
                                           DeadStrikerCase{"fell into the zone",
                                                           StrikerFate::FellIntoTheZone}));

TEST_F(DeathTriggerTest, PushesTheVictimAndLetsItFloatOnWithoutGravity) {
    // The volume is already active when this returns, so the push settings below are made on a
    // live zone and have to be in place before the victim enters.
    zone = makeKillZone();
    zone->isAddForce = true;
    zone->force = Vec3(120.0f, 60.0f, 0.0f);
    zone->isDisableGravity = true;
    // The root is one of the fighter's limbs, as the hips are on the real fighter.
    FighterRig victim = fighter("Victim", Vec3(0.0f), [](FighterRig& rig) {
        rig.object->addComponent<ConfigurableJoint>();
        // With the root listed among the limbs, whatever dying does to the limbs also reaches the
        // body that is pushed, which is what the momentum check below guards.
        rig.fighter->ragdollParts.emplace_back(rig.object->addComponent<ka::RagdollPart>());
    });
    engine.tick(0.02f);
    enter(victim);
    ASSERT_TRUE(victim.fighter->IsDeath());
    EXPECT_FALSE(victim.fighter->GetRootPhysic()->useGravity());
    EXPECT_NEAR(glm::length(momentum(victim) - zone->force), 0.0f, 1e-2f) << "the push survives";
    engine.runFor(0.3f);
    // A push of (120, 60, 0) on a 60 kg root gives (2, 1, 0) m/s. Had gravity stayed on, 0.3 s of
    // it would have taken about 2.9 m/s off the upward part.
    EXPECT_NEAR(glm::length(victim.fighter->GetRootPhysic()->velocity() - Vec3(2.0f, 1.0f, 0.0f)), 0.0f,
                1e-2f)
        << "floating on";
}

TEST_F(DeathTriggerTest, ThePlayersFallIsReportedAsATrapDeath) {
    GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
    makeKillZone();
    // The position here is that of the root, 0.9 m above the floor, whereas fighter() takes the
    // spot on the floor.
    FighterRig player = katest::makePhysicalFighter("Player", true, Vec3(0.0f, 0.9f, 0.0f));
    fighter("Bot", Vec3(3.0f, 0.0f, 0.0f)); // keeps the match open
    engine.tick(0.02f);
    enter(player);
    ASSERT_TRUE(player.fighter->IsDeath());

    std::vector<std::string> deaths;
    // The log holds one JSON object per line. It is opened after the death, so the event must have
    // been written out by then.
    std::ifstream log(folder.path() / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line);
        // The trailing space belongs to the event's name in the log; comparing without it would
        // collect nothing.
        if (event["event"] == "death ") {
            deaths.push_back(event["params"][0][0].get<std::string>());
        }
    }
    // Comparing the whole list also checks that the death was reported exactly once.
    EXPECT_EQ(deaths, std::vector<std::string>{"player_trap_death"});
}

TEST_F(DeathTriggerTest, IgnoresFightersOffItsLayers) {
    makeKillZone();
    // Replaces the mask set by makeKillZone() before any fighter exists. The field takes a bit
    // mask, not a layer number.
    zone->detectLayer = static_cast<int>(layerBit(kOtherLayer));
    FighterRig bot = fighter("Bot", Vec3(0.0f));
    engine.tick(0.02f);
    enter(bot);
    EXPECT_FALSE(bot.fighter->IsDeath());

    // The one player is the bot itself, still in the match.
    EXPECT_EQ(GameManager::Instance()->GetPlayers().size(), 1u);
}

} // namespace
