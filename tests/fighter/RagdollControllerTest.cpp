/*
 * Checks a fighter's stats, damage, death, kill rewards, cooldowns, mana, freezes and weapon
 * colliders. Most tests build fighters with makeFighter, let one tick run Init, then call the
 * controller directly and read its state, the events it dispatches or the components it switches.
 * Init turns the stored levels and the authored base values into health, damage and attack speed,
 * so values must be stored before that tick or be followed by another Init. Tests about time
 * either pass it as an argument or let the engine run for a given span.
 */
#include "fighter/RagdollController.h"

#include "FighterRig.h"
#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "core/LocalDatabase.h"
#include "core/PoolableObject.h"
#include "core/PoolingManager.h"
#include "fighter/RagdollAnimEvent.h"
#include "fighter/RagdollPart.h"
#include "match/GameManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/time/Time.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::EventListener;
using ka::EventListener2;
using ka::EventPayload;
using ka::GameManager;
using ka::LocalDatabase;
using ka::RagdollController;
using ka::SaveKey;
using katest::FighterRig;
using katest::makeFighter;

namespace {

// Used as stored levels and as damage, where plain int arithmetic in the formulas would overflow.
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

class RagdollControllerTest : public ::testing::Test {
protected:
    // Runs after the folder and the engine have been built. Without ground below it a fighter is
    // frozen and loses its AI, which would upset the other tests.
    RagdollControllerTest() { katest::makeGround(); }

    static void store(SaveKey key, int value) { LocalDatabase::Save(ka::toString(key), value); }

    // The first fixed step runs Start (Init) on everything made so far.
    void settle() { engine.tick(1.0f / 60.0f); }

    // Gives the test its own data directory; the analytics test reads its log from here. It is
    // declared before the engine so that it is destroyed after it.
    testing_support::TempDataFolder folder;
    Engine engine;
};

// --- stats ---------------------------------------------------------------------------------------

// A bot's health per player level above 1 (tuned for the balance of the upgrades); every other
// number of the formulas is the tuning table's as it stands. Bots swing at one speed at every level.
constexpr int kBotHp = ka::GameConstant::EnemyHpPerLevel;

// One row per level. The player's columns follow 180 + 20 * level and 4 + level, so level 10 gives
// 380 and 14. The bot's add kBotHp and 1 to the base values for every level above 1.
struct StatCase {
    int level;
    int playerHealth;
    int playerAttack;
    int enemyHealth; // on a base health of 100
    int enemyAttack; // on the default damage of 1
    float enemySpeed;
};

class StatFormulaTest : public RagdollControllerTest, public ::testing::WithParamInterface<StatCase> {};

TEST_P(StatFormulaTest, FollowsTheTuningTable) {
    const StatCase& c = GetParam();
    // No tick is needed: the formulas take the level as an argument and use the base values the
    // fighter already has.
    FighterRig bot = makeFighter("Bot", false);
    EXPECT_EQ(bot.fighter->CalcPlayerHealth(c.level), c.playerHealth);
    EXPECT_EQ(bot.fighter->CalcPlayerAttack(c.level), c.playerAttack);
    EXPECT_EQ(bot.fighter->CalcEnemyHealth(c.level), c.enemyHealth);
    EXPECT_EQ(bot.fighter->CalcEnemyAttack(c.level), c.enemyAttack);
    EXPECT_FLOAT_EQ(bot.fighter->CalcEnemySpeedAttack(c.level), c.enemySpeed);
}

// In the lowest row the player's attack is kMinInt + 4, which still fits into an int, so it is not
// clamped, while 20 times the level does not fit and stops at kMinInt. For the bot, level - 1
// alone would already leave the range.
INSTANTIATE_TEST_SUITE_P(
    Levels, StatFormulaTest,
    ::testing::Values(StatCase{1, 200, 5, 100, 1, 0.3f}, StatCase{2, 220, 6, 100 + kBotHp, 2, 0.3f},
                      StatCase{10, 380, 14, 100 + 9 * kBotHp, 10, 0.3f},
                      StatCase{18, 540, 22, 100 + 17 * kBotHp, 18, 0.3f},
                      StatCase{19, 560, 23, 100 + 18 * kBotHp, 19, 0.3f},
                      StatCase{25, 680, 29, 100 + 24 * kBotHp, 25, 0.3f},
                      // Levels a damaged store can hold: the results stop at the int range.
                      StatCase{0, 180, 4, 100 - kBotHp, 0, 0.3f},
                      StatCase{-1, 160, 3, 100 - 2 * kBotHp, -1, 0.3f},
                      StatCase{kMaxInt, kMaxInt, kMaxInt, kMaxInt, kMaxInt, 0.3f},
                      StatCase{kMinInt, kMinInt, kMinInt + 4, kMinInt, kMinInt, 0.3f}));

// Stored upgrades and levels at the edges: out-of-range ones are repaired, huge ones give the
// largest numbers the fighter holds, and healing or a healing hit on top of them stays in range.
TEST_F(RagdollControllerTest, StoredExtremesNeitherOverflowNorTrapThePlayer) {
    struct Case {
        int hpUpLevel;
        int atkUpLevel;
        int level;
        int playerHealth;
        int playerDamage;
        int botHealth; // on a base health of 100
        int botDamage; // on the default damage of 1
    };
    // Zero and negative values must act like level 1 and give 200 health and 5 damage. The last
    // row drives every result to the largest int.
    const Case cases[] = {
        {1, 1, 1, 200, 5, 100, 1},
        {0, 0, 0, 200, 5, 100, 1},
        {-3, -40, -7, 200, 5, 100, 1},
        {kMinInt, kMinInt, kMinInt, 200, 5, 100, 1},
        {kMaxInt, kMaxInt, kMaxInt, kMaxInt, kMaxInt, kMaxInt, kMaxInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hpUpLevel) + " " + std::to_string(c.atkUpLevel) + " " +
                     std::to_string(c.level));
        // Stored before the fighters are made and settled, because Init is what reads and repairs
        // these values.
        store(SaveKey::HpUpLevel, c.hpUpLevel);
        store(SaveKey::AtkUpLevel, c.atkUpLevel);
        store(SaveKey::Level, c.level);
        FighterRig player = makeFighter("Player", true);
        FighterRig bot = makeFighter("Bot", false, {4, 0.5f, 0});
        settle();
        EXPECT_EQ(player.fighter->MaxHealth(), c.playerHealth);
        EXPECT_EQ(player.fighter->Health(), c.playerHealth);
        EXPECT_EQ(player.fighter->Damage(), c.playerDamage);
        EXPECT_EQ(bot.fighter->MaxHealth(), c.botHealth);
        EXPECT_EQ(bot.fighter->Damage(), c.botDamage);
        // The default of 0 makes a missing entry fail as well as one that was left out of range.
        EXPECT_GE(LocalDatabase::LoadInt("HpUpLevel", 0), 1) << "repaired in the store";

        // In the last case the damage equals the full health and leaves 0, so the heal that
        // follows starts from there. In the others a hit of 1 takes 200 to 199, and healing by
        // half the maximum must stop at 200.
        player.fighter->TakeDamage(bot.fighter->Damage());
        player.fighter->SetKill(bot.fighter, 1);
        EXPECT_LE(player.fighter->Health(), player.fighter->MaxHealth());
        // kMinInt has no positive counterpart in an int, so neither negating it nor subtracting it
        // from the health is possible without a wider type or a clamp.
        bot.fighter->TakeDamage(kMinInt);
        EXPECT_EQ(bot.fighter->Health(), bot.fighter->MaxHealth()) << "a healing hit heals up to the maximum";
        // Both fighters are destroyed and a tick is run, so the next case starts with its own pair
        // only.
        GameObject::destroy(player.object);
        GameObject::destroy(bot.object);
        settle();
    }
}

TEST_F(RagdollControllerTest, ABotAtPlayerLevel25IsBuiltOnItsAuthoredBase) {
    store(SaveKey::Level, 25);
    FighterRig bot = makeFighter("Bot", false, {0, 0.5f, 0}, [](FighterRig& rig) {
        // Unlike the defaults of 100 and 1, these values show that the level bonus is added to
        // what was authored: at level 25 the damage is 3 + 24 = 27.
        rig.fighter->m_Health = 60;
        rig.fighter->m_Attack = 3;
    });
    settle();
    EXPECT_FLOAT_EQ(bot.fighter->SpeedAttack(), 0.3f);
    // The attack speed also has to reach the animator.
    EXPECT_FLOAT_EQ(bot.animator->getFloat("SpeedFactor"), 0.3f);
    EXPECT_EQ(bot.fighter->MaxHealth(), 60 + 24 * kBotHp);
    EXPECT_EQ(bot.fighter->Health(), 60 + 24 * kBotHp);
    EXPECT_EQ(bot.fighter->Damage(), 3 + 24);
}

TEST_F(RagdollControllerTest, ThePlayersStatsComeFromTheStoredUpgradesAndRepeatInit) {
    FighterRig fresh = makeFighter("Player", true);
    settle();
    EXPECT_EQ(fresh.fighter->MaxHealth(), 200) << "nothing stored";
    EXPECT_EQ(fresh.fighter->Damage(), 5);
    EXPECT_FLOAT_EQ(fresh.fighter->SpeedAttack(), 1.0f);

    // The new levels count only from the next Init. Health becomes 180 + 3 * 20 = 240 and damage 4
    // + 4 = 8.
    store(SaveKey::HpUpLevel, 3);
    store(SaveKey::AtkUpLevel, 4);
    fresh.fighter->TakeDamage(30);
    fresh.fighter->Init();
    // The second call must compute from the stored levels again and not from the results of the
    // first.
    fresh.fighter->Init();
    EXPECT_EQ(fresh.fighter->MaxHealth(), 240);
    EXPECT_EQ(fresh.fighter->Health(), 240) << "refilled";
    EXPECT_EQ(fresh.fighter->Damage(), 8) << "not compounded by a second Init";
}

// --- damage, death and kill credit -----------------------------------------------------------------

TEST_F(RagdollControllerTest, AFatalHitKillsOnceAndCreditsTheKillerOnce) {
    FighterRig player = makeFighter("Player", true);
    FighterRig bot = makeFighter("Bot", false, {3, 0.5f, 0});
    settle();
    int deaths = 0;
    // Registered without an owner. The handler writes to the local deaths by reference, so it is
    // only valid while this test runs.
    ka::EventDispatcherExtension::RegisterListener(nullptr, EventID::OnDeath,
                                                   EventListener([&](Component* sender, const EventPayload&) {
                                                       EXPECT_EQ(sender, player.fighter);
                                                       deaths++;
                                                   }));
    player.fighter->SetHealth(3);
    // Set before the hit, since the fatal hit is what credits whoever is recorded here.
    player.fighter->Killer = bot.fighter;
    const int botHealth = bot.fighter->Health();
    // Leaves room to see the heal: 80 plus half of 100 would be 130, so the cap must bring it back
    // to 100.
    bot.fighter->SetHealth(botHealth - 20);

    player.fighter->TakeDamage(5);
    // Health is not clamped at zero: 3 - 5 stays -2.
    EXPECT_EQ(player.fighter->Health(), -2);
    EXPECT_TRUE(player.fighter->IsDeath());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bot.fighter->Kill(), 1);
    EXPECT_EQ(bot.fighter->ExpGain(), 10);
    EXPECT_FLOAT_EQ(bot.fighter->GoldGain(), static_cast<float>(ka::GameConstant::GoldKill) +
                                                 ka::GameConstant::GoldKillLevelMulti * 1.0f)
        << "the kill's gold at level 1";
    EXPECT_EQ(bot.fighter->Health(), botHealth) << "a kill heals half the maximum, capped";
    EXPECT_EQ(bot.stun->attackCount, 0) << "the killer took no hit";
    EXPECT_EQ(player.stun->attackCount, 1) << "the fatal hit still counts for the stun";
    EXPECT_EQ(GameManager::Instance()->GetPlayers().size(), 1u) << "the dead fighter left the match";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f) << "the player's death slows the game";

    // The body can still be hit after death. Health, stun count, death event and kill credit must
    // all stay as they were.
    player.fighter->TakeDamage(5);
    EXPECT_EQ(player.fighter->Health(), -2) << "a dead fighter takes no more damage";
    EXPECT_EQ(player.stun->attackCount, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bot.fighter->Kill(), 1);
}

TEST_F(RagdollControllerTest, ThePlayersDeathByAHitIsReportedAsKilled) {
    // Created before the death, so that it is there when the event is reported.
    GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
    FighterRig player = makeFighter("Player", true);
    settle();
    player.fighter->SetHealth(3);
    player.fighter->TakeDamage(5);

    std::ifstream log(folder.path() / "analytics.jsonl");
    std::vector<std::string> deaths;
    // The log holds one JSON object per line, so every line is parsed on its own.
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line);
        // The trailing space is part of the name compared. Without it no line would match and the
        // list would stay empty.
        if (event["event"] == "death ") {
            deaths.push_back(event["params"][0][0].get<std::string>());
        }
    }
    EXPECT_EQ(deaths, std::vector<std::string>{"player_killed"})
        << "the health before the hit (3) is positive, yet this was no trap";
}

TEST_F(RagdollControllerTest, AHitOfZeroRunsNoDeathCheckButCountsForTheStun) {
    FighterRig bot = makeFighter("Bot", false);
    settle();
    // Low enough to leave room for the heal below, where 5 + 500 has to stop at the maximum of
    // 100.
    bot.fighter->m_Health = 5;
    bot.fighter->TakeDamage(0);
    EXPECT_EQ(bot.fighter->Health(), 5);
    EXPECT_FALSE(bot.fighter->IsDeath());
    // The stun counter counts hits, not damage, so a hit of zero raises it too.
    EXPECT_EQ(bot.stun->attackCount, 1);

    bot.fighter->TakeDamage(-500);
    EXPECT_EQ(bot.fighter->Health(), bot.fighter->MaxHealth()) << "negative damage heals up to the maximum";
}

TEST_F(RagdollControllerTest, KillsHealHalfTheMaximumAndRewardByKind) {
    struct Case {
        int health;
        bool withVictim;
        int expectedHealth;
        int expectedExp;
    };
    // The maximum is 200, so a kill heals 100: 50 becomes 150, and 180 stops at 200. A kill
    // without a victim heals the same but gives 7 experience instead of 10.
    const Case cases[] = {{50, true, 150, 10}, {180, true, 200, 10}, {50, false, 150, 7}};
    // The level enters the gold formula only. The player's maximum comes from the health upgrade,
    // which is not stored here, and so stays at 200.
    store(SaveKey::Level, 4);
    for (const Case& c : cases) {
        FighterRig player = makeFighter("Player", true);
        FighterRig victim = makeFighter("Victim", false, {4, 0.5f, 0});
        settle();
        // Starts at a value that no kill count has, so a missing event is noticed.
        int announced = -1;
        // Bound to the player's fighter, which is destroyed at the end of the round, just as
        // announced goes out of scope.
        ka::EventDispatcherExtension::RegisterListener(
            nullptr, EventID::OnPlayerKill,
            EventListener(*player.fighter,
                          [&](Component*, const EventPayload& kills) { announced = kills.asInt(); }));
        player.fighter->SetHealth(c.health);
        ASSERT_EQ(player.fighter->MaxHealth(), 200);

        // Null is a valid victim and selects the other reward: less experience and the GoldOther
        // constants.
        player.fighter->SetKill(c.withVictim ? victim.fighter : nullptr, 1);
        EXPECT_EQ(player.fighter->Health(), c.expectedHealth);
        EXPECT_EQ(player.fighter->ExpGain(), c.expectedExp);
        const float gold = c.withVictim ? static_cast<float>(ka::GameConstant::GoldKill) +
                                              ka::GameConstant::GoldKillLevelMulti * 4.0f
                                        : static_cast<float>(ka::GameConstant::GoldOther) +
                                              ka::GameConstant::GoldOtherLevelMulti * 4.0f;
        EXPECT_FLOAT_EQ(player.fighter->GoldGain(), gold) << "by kind, at level 4";
        EXPECT_EQ(announced, 1);
        GameObject::destroy(player.object);
        GameObject::destroy(victim.object);
        settle();
    }
}

TEST_F(RagdollControllerTest, DeathGoesLimpShowsAnEmojiAndSwitchesTheAIOff) {
    GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
    GameObject* tears = GameObject::create("Tears");
    // The template itself stays hidden; the emoji that appears is a pooled copy of it.
    tears->setActive(false);
    ka::RagdollPart* limb = nullptr;
    FighterRig bot = makeFighter("Bot", false, {0, 0.5f, 0}, [&](FighterRig& rig) {
        GameObject* arm = GameObject::create("Arm", &rig.object->transform());
        arm->addComponent<Rigidbody>()->setUseGravity(false);
        auto* joint = arm->addComponent<ConfigurableJoint>();
        // Death must replace the first two values, 500 and 50, by 10 and 0 and keep the third, 80.
        joint->angularXDrive = {500.0f, 50.0f, 80.0f};
        joint->angularYZDrive = {500.0f, 50.0f, 80.0f};
        limb = arm->addComponent<ka::RagdollPart>();
        rig.fighter->ragdollParts.emplace_back(limb);
        rig.fighter->m_EmojiVfxParent =
            &GameObject::create("Emoji anchor", &rig.object->transform())->transform();
        rig.fighter->m_NegativeEmojies.push_back({.Template = tears});
        rig.movement->m_Navmesh = rig.object->addComponent<NavMeshAgent>();
    });
    settle();
    // The part's parent is not set by this test, so start-up has to fill it in.
    EXPECT_EQ(limb->parent, bot.object);
    bot.fighter->TakeDamage(1000);

    EXPECT_EQ(limb->config->angularXDrive, (JointDrive{10.0f, 0.0f, 80.0f})) << "limp, keeping the force cap";
    EXPECT_FALSE(bot.movement->m_Navmesh->enabled());
    int emojis = 0;
    // The template has no PoolableObject added, so the search by component and name prefix counts
    // the copies and not the original.
    for (auto* copy : engine.findObjectsOfType<ka::Core::PoolableObject>()) {
        emojis += copy->gameObject().name().starts_with("Tears") ? 1 : 0;
        EXPECT_EQ(copy->transform().parent(), bot.fighter->m_EmojiVfxParent.get());
    }
    EXPECT_EQ(emojis, 1);
}

// --- cooldowns -------------------------------------------------------------------------------------

TEST_F(RagdollControllerTest, EachTargetHasItsOwnHitCooldown) {
    FighterRig attacker = makeFighter("Attacker", false);
    FighterRig first = makeFighter("First", false, {2, 0.5f, 0});
    FighterRig second = makeFighter("Second", false, {-2, 0.5f, 0});
    struct Case {
        RagdollController* target;
        float time;
        bool allowed;
    };
    // An allowed hit blocks the same target for 0.5 s, and the end of that span is included: after
    // 1.0 the next hit counts at 1.5. The refused tries at 1.2 and 1.49 must not push that moment
    // back, and the second target runs on its own clock.
    const Case cases[] = {
        {first.fighter, 1.0f, true},   {second.fighter, 1.0f, true}, {first.fighter, 1.2f, false},
        {first.fighter, 1.49f, false}, {first.fighter, 1.5f, true},  {second.fighter, 1.5f, true},
        {first.fighter, 1.9f, false},  {first.fighter, 2.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attacker.fighter->IsCanAttack(c.target, c.time), c.allowed)
            << c.target->gameObject().name() << " at " << c.time;
    }
    // One entry per target: repeated hits reuse it, so the list does not grow with the number of
    // attacks.
    EXPECT_EQ(attacker.fighter->Attackers.size(), 2u);
}

// The launch at 1.0 sets the next time to 1.5, and the comparison is strict, unlike that of the
// hit cooldown, which allows a hit at exactly its end. The refused try at 1.3 does not extend the
// wait.
TEST_F(RagdollControllerTest, ALaunchAtExactlyNextFlyTimeIsRefused) {
    FighterRig bot = makeFighter("Bot", false);
    EXPECT_TRUE(bot.fighter->IsCanFly(1.0f));
    EXPECT_FALSE(bot.fighter->IsCanFly(1.3f));
    EXPECT_FALSE(bot.fighter->IsCanFly(1.5f)) << "exactly at nextFlyTime";
    EXPECT_TRUE(bot.fighter->IsCanFly(1.51f));
}

// --- mana ------------------------------------------------------------------------------------------

TEST_F(RagdollControllerTest, ALandedContactOverTheTopAnnouncesBothValues) {
    FighterRig player = makeFighter("Player", true);
    FighterRig bot = makeFighter("Bot", false, {3, 0.5f, 0});
    std::vector<std::pair<float, float>> changes;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, EventID::ManaChange,
        EventListener2([&](Component* sender, const EventPayload& mana, const EventPayload& max) {
            EXPECT_EQ(sender, player.fighter);
            changes.emplace_back(mana.asFloat(), max.asFloat());
        }));
    // A landed contact gives 5, so 97 becomes 102. That value is announced before the clamp and
    // 100 after it, so a listener has to cope with a value above the maximum.
    player.fighter->m_Mana = 97.0f;
    player.fighter->UpdateManaByAttack();
    EXPECT_FLOAT_EQ(player.fighter->Mana(), 100.0f);
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{102.0f, 100.0f}, {100.0f, 100.0f}}));

    player.fighter->UpdateManaByAttack();
    bot.fighter->m_Mana = 97.0f;
    bot.fighter->UpdateManaByAttack();
    EXPECT_FLOAT_EQ(bot.fighter->Mana(), 100.0f);
    EXPECT_EQ(changes.size(), 2u) << "a full bar gains nothing, and bots announce nothing";
}

TEST_F(RagdollControllerTest, RegenerationAccumulatesOnlyBelowTheMaximum) {
    FighterRig bot = makeFighter("Bot", false);
    bot.fighter->m_Mana = 100.0f;
    // Ten calls add up to 3 s. If they were saved up, the bar would jump as soon as mana was
    // spent.
    for (int i = 0; i < 10; ++i) {
        bot.fighter->RegenMana(0.3f);
    }
    EXPECT_FLOAT_EQ(bot.fighter->regenManaTime, 0.0f) << "a full bar does not grow the accumulator";

    bot.fighter->SetMana(0.0f);
    bot.fighter->RegenMana(0.3f);
    EXPECT_FLOAT_EQ(bot.fighter->Mana(), 0.0f);
    // The two calls make 0.6 s. One point costs 0.5 s and the remaining 0.1 s is kept for the next
    // one.
    bot.fighter->RegenMana(0.3f);
    EXPECT_FLOAT_EQ(bot.fighter->Mana(), 1.0f) << "the first point a whole 0.5 s after the bar emptied";
    EXPECT_NEAR(bot.fighter->regenManaTime, 0.1f, 1e-6f);
    // Far more than 0.5 s has passed, yet a call adds a single point, so a long frame does not
    // refill the bar at once.
    bot.fighter->RegenMana(5.0f);
    EXPECT_FLOAT_EQ(bot.fighter->Mana(), 2.0f) << "one point per call at most";
}

// --- freezes ---------------------------------------------------------------------------------------

TEST_F(RagdollControllerTest, AFreezeOfNoTimeUsesTheHitFreezeAndDropsItsCallback) {
    FighterRig bot = makeFighter("Bot", false, {0, 0.5f, 0}, [](FighterRig& rig) {
        rig.movement->m_Navmesh = rig.object->addComponent<NavMeshAgent>();
    });
    settle();
    int called = 0;
    // A duration of zero selects the fighter's own m_CantMoveDuration, and on that path the
    // callback is never run.
    bot.fighter->FreezeMove(0.0f, true, true, [&] { called++; });
    EXPECT_FALSE(bot.fighter->IsCanControl());
    EXPECT_TRUE(bot.movement->m_Navmesh->enabled()) << "the AI is paused, not switched off";
    // The checks at 1.9 s and 2.1 s enclose the 2 s duration.
    engine.runFor(1.9f);
    EXPECT_FALSE(bot.fighter->IsCanControl());
    engine.runFor(0.2f);
    EXPECT_TRUE(bot.fighter->IsCanControl()) << "m_CantMoveDuration is 2 s";
    EXPECT_EQ(called, 0);
}

TEST_F(RagdollControllerTest, AFreezeEndingAfterDeathCallsBackButGivesNoMovement) {
    FighterRig bot = makeFighter("Bot", false);
    settle();
    int called = 0;
    bot.fighter->FreezeMove(1.0f, false, false, [&] { called++; });
    // The fighter dies while the freeze is still running. Its end must run the callback, so that
    // whoever waits for it is not left hanging, but must not let a dead fighter move.
    bot.fighter->TakeDamage(1000);
    engine.runFor(1.5f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(bot.fighter->IsCanControl());
}

TEST_F(RagdollControllerTest, OverlappingFreezesEachGiveMovementBack) {
    FighterRig bot = makeFighter("Bot", false);
    settle();
    bot.fighter->FreezeMove(1.0f, false, false, nullptr);
    engine.runFor(0.5f);
    bot.fighter->FreezeMove(1.0f, false, false, nullptr);
    // At 1.1 s the first freeze has ended and the second has 0.4 s to go. Freezes are not counted,
    // so the earliest end gives control back.
    engine.runFor(0.6f);
    EXPECT_TRUE(bot.fighter->IsCanControl()) << "the first freeze's end does not wait for the second";
}

TEST_F(RagdollControllerTest, ABotUsingItsSkillIsNotGivenMovementBackByAPlainFreeze) {
    FighterRig bot = makeFighter("Bot", false);
    FighterRig player = makeFighter("Player", true, {3, 0.5f, 0});
    settle();
    // Both fighters use the skill and get the same freeze, so the difference in the outcome comes
    // from one being a bot and the other the player.
    bot.fighter->SetIsUsingSkill(true);
    player.fighter->SetIsUsingSkill(true);
    bot.fighter->FreezeMove(0.5f, false, false, nullptr);
    player.fighter->FreezeMove(0.5f, false, false, nullptr);
    engine.runFor(0.6f);
    EXPECT_FALSE(bot.fighter->IsCanControl());
    EXPECT_TRUE(player.fighter->IsCanControl());
}

TEST_F(RagdollControllerTest, AFighterWithNoGroundBelowIsFrozenWithItsAIOff) {
    // At x = 100 the fighter stands beyond the ground the fixture made.
    FighterRig bot = makeFighter("Bot", false, {100, 0.5f, 0}, [](FighterRig& rig) {
        rig.movement->m_Navmesh = rig.object->addComponent<NavMeshAgent>();
    });
    engine.runFor(0.1f);
    EXPECT_FALSE(bot.fighter->IsCanControl());
    EXPECT_FALSE(bot.movement->m_Navmesh->enabled());

    bot.object->transform().setPosition({0, 0.5f, 0});
    // Coming back does not lift the freeze at once. It has to run out first, and 5.5 s is long
    // enough for the last one started off the map.
    engine.runFor(5.5f);
    EXPECT_TRUE(bot.fighter->IsCanControl()) << "back on the map, the last freeze ends";
    EXPECT_TRUE(bot.movement->m_Navmesh->enabled());
}

// --- weapon colliders ------------------------------------------------------------------------------

TEST_F(RagdollControllerTest, WeaponCollidersFollowTheAlwaysOnRule) {
    GameObject* weapon = GameObject::create("Weapon");
    auto* blade = weapon->addComponent<BoxCollider>();
    auto* guard = weapon->addComponent<BoxCollider>();
    FighterRig bot = makeFighter("Bot", false, {0, 0.5f, 0}, [&](FighterRig& rig) {
        // Set before Init runs, because Init decides by this flag whether the colliders start
        // switched off.
        rig.fighter->isAlwaysTurnWeapon = false;
        rig.fighter->AssignAttackCollider(blade, true);
        rig.fighter->AssignAttackCollider(guard, false);
    });
    settle();
    EXPECT_FALSE(blade->enabled()) << "Init switches them off when they are not always on";
    EXPECT_FALSE(guard->enabled());
    bot.fighter->IsAttacking(true);
    EXPECT_TRUE(blade->enabled());
    EXPECT_TRUE(guard->enabled());
    // Changed while the colliders are on, so the next call shows that IsAttacking(false) reads the
    // flag when it is called.
    bot.fighter->isAlwaysTurnWeapon = true;
    bot.fighter->IsAttacking(false);
    EXPECT_TRUE(blade->enabled()) << "IsAttacking honours isAlwaysTurnWeapon";
    bot.fighter->ActiveAttackCollider(false);
    EXPECT_FALSE(guard->enabled()) << "ActiveAttackCollider does not";

    auto* events = GameObject::create("Skeleton")->addComponent<ka::RagdollAnimEvent>();
    events->controller = bot.fighter;
    // The events are invoked by name, as an animation clip would do it, so renaming a handler
    // breaks the clips without a compile error.
    EXPECT_TRUE(events->invokeByName("OnStartAttack"));
    EXPECT_TRUE(blade->enabled()) << "the attack clip opens the hit window";
    EXPECT_TRUE(events->invokeByName("OnStopAttack"));
    // isAlwaysTurnWeapon is still true here, so the stop event closes the hit window regardless of
    // the flag, as ActiveAttackCollider does and IsAttacking does not.
    EXPECT_FALSE(blade->enabled());
    // Only checks that the name is found; no sound is verified.
    EXPECT_TRUE(events->invokeByName("OnSwingAudio"));
}

} // namespace
