#include "content/fighter/FighterPrefab.h"

#include "content/Layers.h"
#include "content/arena/TestArena.h"
#include "core/EventDispatcherExtension.h"
#include "core/PoolableObject.h"
#include "fighter/AutoAttack.h"
#include "fighter/HitAttack.h"
#include "fighter/Movement.h"
#include "fighter/RagdollAnimEvent.h"
#include "fighter/RagdollController.h"
#include "fighter/SkillHandle.h"
#include "fighter/StunHandle.h"
#include "hazards/DeathTrigger.h"
#include "match/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/tween/EulerAngles.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace ka::content;
using engine::Vec3;

namespace {

// The player's fighter and one bot on the test arena, the match not started: the bot has no target
// and stands where it was put, so every test decides what happens.
class FighterPrefabTest : public ::testing::Test {
protected:
    engine::Engine engine;
    TestArenaObjects arena;

    FighterPrefabTest() {
        TestArenaOptions options;
        options.botCount = 1;
        options.spawnRadius = 0.8f;
        arena = TestArena::build(options);
        engine.runFrames(30);
    }

    FighterPrefab& player() { return arena.player; }
    FighterPrefab& bot() { return arena.bots.front(); }
    static float hipHeight(const FighterPrefab& fighter) { return fighter.body.hips->position().y; }

    // What the player's weapon does when the bot's hurtbox enters it.
    void hitBot() { player().hitAttack->OnTriggerEnter(*bot().body.hurtbox); }

    // The player walks about 7 m away from the bot, spinning on the way when `spin`, and stands.
    void walkAwayFromTheBot(bool spin) {
        if (spin) {
            player().controller->SetMana(player().controller->MaxMana());
            ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::SkillClick);
            ASSERT_TRUE(player().controller->IsUsingSkill());
        }
        const Vec3 away = player().body.hips->position() - bot().body.hips->position();
        arena.joystick->setDirection(glm::normalize(engine::Vec2(away.x, away.z)));
        engine.runFor(1.4f);
        arena.joystick->setDirection({0.0f, 0.0f});
        engine.runFor(3.0f);
    }

    // Far from the bot, the skill over: nobody listed in reach and no swing.
    void expectNothingInReach() {
        ASSERT_FALSE(player().controller->IsUsingSkill());
        const Vec3 apart = player().body.hips->position() - bot().body.hips->position();
        ASSERT_GT(glm::length(engine::Vec2(apart.x, apart.z)), 5.0f) << "far out of reach";
        EXPECT_TRUE(player().autoAttack->colliders.empty());
        EXPECT_FALSE(player().body.skeleton.animator->getBool("Attack")) << "no swings at thin air";
    }

    float lowestHipsOver(const FighterPrefab& fighter, float seconds) {
        float lowest = hipHeight(fighter);
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            engine.tick(0.02f);
            lowest = std::min(lowest, hipHeight(fighter));
        }
        return lowest;
    }
};

// The player's fighter beside the bot, both swinging, walks 7 m away, with or without a spin on the
// way: the spin switches the reach detector off, which then hears no exits, yet nobody is left
// listed in reach and the swings stop.
TEST_F(FighterPrefabTest, WalkingOutOfReachStopsTheSwings) {
    ASSERT_TRUE(player().body.skeleton.animator->getBool("Attack")) << "the bot is in reach";
    walkAwayFromTheBot(false);
    expectNothingInReach();
}

TEST_F(FighterPrefabTest, WalkingOutOfReachStopsTheSwingsAfterASpinToo) {
    ASSERT_TRUE(player().body.skeleton.animator->getBool("Attack")) << "the bot is in reach";
    walkAwayFromTheBot(true);
    expectNothingInReach();
}

TEST_F(FighterPrefabTest, LeftAloneStaysUprightForHalfAMinute) {
    EXPECT_GT(lowestHipsOver(player(), 30.0f), 0.7f * standingHipHeight());
    EXPECT_GT(lowestHipsOver(bot(), 0.1f), 0.7f * standingHipHeight());
}

TEST_F(FighterPrefabTest, WalksAboutTenMetresInTwoSecondsAtSpeedFive) {
    ASSERT_FLOAT_EQ(player().movement->Speed(), 5.0f);
    // Nobody in reach: the walk alone, with no swing at the bot on the way.
    bot().body.root->setActive(false);
    const Vec3 start = player().body.hips->position();
    arena.joystick->setDirection({0.0f, -1.0f});
    engine.runFor(2.0f);
    const Vec3 covered = player().body.hips->position() - start;
    EXPECT_NEAR(-covered.z, 10.0f, 1.5f);
    EXPECT_NEAR(covered.x, 0.0f, 0.5f);
    EXPECT_GT(hipHeight(player()), 0.7f * standingHipHeight());
}

TEST_F(FighterPrefabTest, GoesDownLimpAndStandsAgainWhenRecoveredStandingOrWalking) {
    // Walking writes the hips' vertical speed every frame, so a fighter that gets up with the stick
    // held must still come all the way up.
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "standing");
        player().controller->ActivePhysicRagdoll(true);
        EXPECT_LT(lowestHipsOver(player(), 2.0f), 0.4f * standingHipHeight());
        if (walking) {
            bot().body.root->setActive(false);
            arena.joystick->setDirection({0.0f, -1.0f});
        }
        player().controller->ActivePhysicRagdoll(false);
        engine.runFor(2.0f);
        EXPECT_GT(hipHeight(player()), 0.85f * standingHipHeight());
    }
}

TEST_F(FighterPrefabTest, AHitCostsHealthAndKnocksTheTargetAwayFromTheAttacker) {
    const Vec3 attacker = player().body.hips->position();
    const Vec3 before = bot().body.hips->position();
    const int health = bot().controller->Health();
    hitBot();
    engine.runFor(0.5f);
    EXPECT_EQ(bot().controller->Health(), health - player().controller->Damage());
    const Vec3 away = glm::normalize(Vec3(before.x - attacker.x, 0.0f, before.z - attacker.z));
    EXPECT_GT(glm::dot(bot().body.hips->position() - before, away), 0.3f) << "pushed away";
    EXPECT_EQ(arena.match->t_PlayerHit, 1);
}

TEST_F(FighterPrefabTest, ThreeHitsInTheWindowStunAndTheStunWearsOff) {
    for (int hit = 0; hit < 3; ++hit) {
        EXPECT_FALSE(bot().stun->isStun) << "hit " << hit;
        hitBot();
        // Past the per-target cooldown before the next one.
        engine.runFor(0.6f);
    }
    EXPECT_TRUE(bot().stun->isStun);
    EXPECT_FALSE(bot().controller->IsCanControl());
    engine.runFor(bot().stun->m_StunDuration + 3.0f);
    EXPECT_FALSE(bot().stun->isStun);
    EXPECT_TRUE(bot().controller->IsCanControl());
    EXPECT_GT(hipHeight(bot()), 0.8f * standingHipHeight()) << "up again";
}

TEST_F(FighterPrefabTest, TheStunStarsCircleForTheStunAndNoLonger) {
    // Active pooled copies of the stars, wherever they hang.
    const auto stars = [&] {
        int count = 0;
        for (const auto* copy : engine.findObjectsOfType<ka::Core::PoolableObject>()) {
            count += copy->gameObject().name().starts_with("StunStars") ? 1 : 0;
        }
        return count;
    };
    ka::StunHandle& stun = *bot().stun;
    for (int hit = 0; hit < 3; ++hit) {
        hitBot();
        engine.runFor(0.6f);
    }
    ASSERT_TRUE(stun.isStun);
    EXPECT_EQ(stars(), 1);
    while (stun.isStun) {
        engine.tick(0.02f);
    }
    engine.runFor(0.1f);
    EXPECT_EQ(stars(), 0) << "gone with the stun, not circling into the immunity";

    // A bumper's blow once the immunity is over: the same copy comes out again and stays for the
    // whole of this stun, past the moment its first use would have been returned.
    engine.runFor(stun.m_NonStunTime);
    bot().controller->StunHit(1000);
    ASSERT_TRUE(stun.isStun);
    EXPECT_EQ(stars(), 1);
    engine.runFor(stun.m_StunDuration - 0.1f);
    ASSERT_TRUE(stun.isStun);
    EXPECT_EQ(stars(), 1) << "for the whole stun";
    engine.runFor(0.3f);
    EXPECT_EQ(stars(), 0);
}

TEST_F(FighterPrefabTest, AFullBarFiresTheSpinAndTheFighterStandsAfter) {
    ka::RagdollController& fighter = *player().controller;
    fighter.SetMana(fighter.MaxMana());
    ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::SkillClick);
    engine.runFor(0.7f);
    EXPECT_TRUE(fighter.IsUsingSkill());
    EXPECT_LT(fighter.Mana(), fighter.MaxMana()) << "the bar is spent";
    engine.runFor(3.0f);
    EXPECT_FALSE(fighter.IsUsingSkill());
    EXPECT_GT(hipHeight(player()), 0.8f * standingHipHeight());
}

TEST_F(FighterPrefabTest, ThePlayerWalksOnAtItsUsualSpeedWhileSpinning) {
    bot().body.root->setActive(false);
    ka::RagdollController& fighter = *player().controller;
    // Along the floor's diagonal, the longest way to its edge.
    arena.joystick->setDirection(glm::normalize(engine::Vec2(1.0f, 1.0f)));
    engine.runFor(0.5f);
    // Metres covered on the ground and degrees turned about the vertical over `seconds`.
    const auto walkFor = [&](float seconds) {
        const Vec3 start = player().body.hips->position();
        float yaw = engine::eulerAnglesOf(player().body.hips->transform().rotation()).y;
        float turned = 0.0f;
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            engine.tick(0.02f);
            const float now = engine::eulerAnglesOf(player().body.hips->transform().rotation()).y;
            turned += std::abs(std::remainder(now - yaw, 360.0f));
            yaw = now;
        }
        const Vec3 covered = player().body.hips->position() - start;
        return std::pair(glm::length(Vec3(covered.x, 0.0f, covered.z)), turned);
    };
    const float walked = walkFor(1.5f).first;

    fighter.SetMana(fighter.MaxMana());
    ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::SkillClick);
    ASSERT_TRUE(fighter.IsUsingSkill());
    const auto [spunWalking, turned] = walkFor(1.5f);
    EXPECT_GT(walked, 6.0f);
    EXPECT_GT(spunWalking, 0.9f * walked) << "as far as without the spin";
    EXPECT_GT(turned, 330.0f) << "while turning a whole round";
    EXPECT_GT(hipHeight(player()), 0.8f * standingHipHeight());
}

TEST_F(FighterPrefabTest, ADeadFightersWeaponHitsNobody) {
    // The two stand within each other's reach and swing.
    ASSERT_TRUE(bot().body.skeleton.animator->getBool("Attack"));
    bot().controller->TakeDamage(1000);
    ASSERT_TRUE(bot().controller->IsDeath());
    EXPECT_FALSE(bot().body.skeleton.animator->getBool("Attack")) << "the swing stops at death";
    const int health = player().controller->Health();
    for (int swing = 0; swing < 3; ++swing) {
        // What a swing clip sends, then the player's body inside the dead bot's hit box.
        bot().animEvent->OnStartAttack();
        EXPECT_FALSE(bot().hitBox->enabled()) << "the clip cannot open the hit box";
        bot().hitAttack->OnTriggerEnter(*player().body.hurtbox);
        engine.runFor(0.6f);
    }
    EXPECT_EQ(player().controller->Health(), health);
    EXPECT_EQ(arena.match->t_PlayerIsHit, 0);
}

TEST_F(FighterPrefabTest, DeathLeavesTheFighterLimpForGood) {
    bot().controller->Killer = player().controller;
    bot().controller->TakeDamage(1000);
    EXPECT_TRUE(bot().controller->IsDeath());
    EXPECT_EQ(player().controller->Kill(), 1);
    EXPECT_LT(lowestHipsOver(bot(), 3.0f), 0.4f * standingHipHeight());
    engine.runFor(5.0f);
    EXPECT_LT(hipHeight(bot()), 0.4f * standingHipHeight()) << "still down";
}

// A dead body lies still: its limbs come to rest and sleep, a knock wakes them all, and they settle
// again. The living never sleep.
TEST_F(FighterPrefabTest, ADeadBodyComesToRestAsleepAndWakesWhenKnocked) {
    const auto limbsAsleep = [](const FighterPrefab& fighter) {
        int asleep = 0;
        for (const ka::RagdollPart* part : fighter.body.ragdollParts) {
            asleep += part->rb->isSleeping() ? 1 : 0;
        }
        return asleep;
    };
    const int limbs = static_cast<int>(bot().body.ragdollParts.size());
    ASSERT_EQ(limbs, 11);
    bot().controller->TakeDamage(1000);
    ASSERT_TRUE(bot().controller->IsDeath());
    engine.runFor(1.0f);
    EXPECT_EQ(limbsAsleep(bot()), 0) << "still falling";
    engine.runFor(7.0f);
    EXPECT_EQ(limbsAsleep(bot()), limbs) << "at rest";
    EXPECT_EQ(limbsAsleep(player()), 0) << "the living stay awake";

    const Vec3 before = bot().body.hips->position();
    bot().body.hips->addForce(Vec3(0.0f, 60.0f, 0.0f), engine::ForceMode::Impulse);
    engine.runFor(0.2f);
    EXPECT_EQ(limbsAsleep(bot()), 0) << "the whole body wakes";
    EXPECT_GT(bot().body.hips->position().y, before.y + 0.1f) << "and moves";
    engine.runFor(8.0f);
    EXPECT_EQ(limbsAsleep(bot()), limbs) << "and settles again";
}

} // namespace

namespace {

enum class Blow { LastHitOfTheFallen, FallIntoAKillZone };

class FighterPrefabWinnerTest : public FighterPrefabTest, public ::testing::WithParamInterface<Blow> {};

// The player's last opponent falls: the result is decided, and nothing that befalls the player in
// the moments before it is announced may contradict it.
TEST_P(FighterPrefabWinnerTest, TheWinnerOfADecidedMatchCannotDie) {
    std::vector<bool> results;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::EndGame,
        ka::EventListener(
            [&](engine::Component*, const ka::EventPayload& won) { results.push_back(won.asBool()); }));
    bot().controller->Killer = player().controller;
    bot().controller->TakeDamage(1000);
    ASSERT_TRUE(bot().controller->IsDeath());
    ka::RagdollController& winner = *player().controller;
    const int health = winner.Health();

    if (GetParam() == Blow::LastHitOfTheFallen) {
        // The opponent's blow of the same moment.
        winner.Killer = bot().controller;
        winner.TakeDamage(10000);
        EXPECT_EQ(winner.Health(), health);
    } else {
        engine::GameObject* zone = engine::GameObject::create("KillZone");
        zone->setActive(false);
        zone->transform().setPosition(player().body.hips->position());
        zone->addComponent<engine::BoxCollider>(Vec3(3.0f))->setTrigger(true);
        zone->addComponent<ka::DeathTrigger>()->detectLayer = Layers::mask(Layers::Fighter);
        zone->setActive(true);
    }
    engine.runFor(0.5f);
    EXPECT_FALSE(winner.IsDeath());
    EXPECT_FALSE(winner.CanDie()) << "the result is decided in its favour";
    const auto& standing = arena.match->GetPlayers();
    EXPECT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing.front().get(), &winner);

    engine.runFor(3.0f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(winner.IsDeath());
}

INSTANTIATE_TEST_SUITE_P(Blows, FighterPrefabWinnerTest,
                         ::testing::Values(Blow::LastHitOfTheFallen, Blow::FallIntoAKillZone),
                         [](const ::testing::TestParamInfo<Blow>& info) {
                             return info.param == Blow::LastHitOfTheFallen ? std::string("LastHitOfTheFallen")
                                                                           : std::string("FallIntoAKillZone");
                         });

} // namespace

namespace {

// The angle in degrees between where the fighter's hips face and the way to `target`, on the ground.
float facingError(const FighterPrefab& fighter, const Vec3& target) {
    const Vec3 forward = fighter.body.hips->rotation() * Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 toTarget = target - fighter.body.hips->position();
    const engine::Vec2 a = glm::normalize(engine::Vec2(forward.x, forward.z));
    const engine::Vec2 b = glm::normalize(engine::Vec2(toTarget.x, toTarget.z));
    return engine::kRadToDeg * std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}

// Two fighters close enough that each is in the other's reach whichever way it faces.
TEST(FighterPrefabCloseTest, AFighterStandingWithItsEnemyBesideItTurnsToFaceIt) {
    engine::Engine engine;
    TestArenaOptions options;
    options.botCount = 1;
    options.spawnRadius = 0.45f;
    TestArenaObjects arena = TestArena::build(options);
    FighterPrefab& player = arena.player;
    FighterPrefab& bot = arena.bots.front();
    engine.runFrames(30);
    // The bot is knocked round, or the player arrived beside it: each now faces off to the side.
    player.body.hipJoint->targetRotation = glm::angleAxis(-90.0f * engine::kDegToRad, engine::kUp);
    bot.body.hipJoint->targetRotation = glm::angleAxis(90.0f * engine::kDegToRad, engine::kUp);
    engine.runFor(1.0f);
    EXPECT_LT(facingError(player, bot.body.hips->position()), 25.0f) << "the player turned to the bot";
    EXPECT_LT(facingError(bot, player.body.hips->position()), 25.0f) << "and the bot to the player";

    // The stick wins: walking past the bot, the player faces the way it walks.
    arena.joystick->setDirection({1.0f, 0.0f});
    // Once the stagger of the bot's last hit is over.
    for (float t = 0.0f; !player.movement->CanMove && t < 3.0f; t += 0.02f) {
        engine.tick(0.02f);
    }
    engine.runFor(0.4f);
    EXPECT_LT(facingError(player, player.body.hips->position() + Vec3(1.0f, 0.0f, 0.0f)), 25.0f);
}

} // namespace

namespace {

enum class Spinner { PlayerStanding, PlayerWalking, Bot };

class FighterPrefabLoneSpinTest : public ::testing::TestWithParam<Spinner> {};

// A spin into thin air: nobody in reach to be hit or to push back. The fighter stays on its feet
// through the whole turn and after it, every time it spins.
TEST_P(FighterPrefabLoneSpinTest, StaysOnItsFeetAfterASpinWithNobodyNear) {
    engine::Engine engine;
    TestArenaOptions options;
    options.botCount = 1;
    options.spawnRadius = 6.0f;
    TestArenaObjects arena = TestArena::build(options);
    engine.runFrames(30);
    const bool isBot = GetParam() == Spinner::Bot;
    FighterPrefab& spinner = isBot ? arena.bots.front() : arena.player;
    (isBot ? arena.player : arena.bots.front()).body.root->setActive(false);
    if (GetParam() == Spinner::PlayerWalking) {
        // Round in a wide circle, so the walk stays on the floor for all the spins.
        arena.joystick->setDirection({1.0f, 0.0f});
    }
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        ka::RagdollController& fighter = *spinner.controller;
        fighter.SetMana(fighter.MaxMana());
        spinner.skill->UseSkill();
        ASSERT_TRUE(fighter.IsUsingSkill());
        float lowest = spinner.body.hips->position().y;
        for (float t = 0.0f; t < 3.0f; t += 0.02f) {
            if (GetParam() == Spinner::PlayerWalking) {
                const float angle = 2.0f * t;
                arena.joystick->setDirection({std::cos(angle), std::sin(angle)});
            }
            engine.tick(0.02f);
            lowest = std::min(lowest, spinner.body.hips->position().y);
        }
        EXPECT_FALSE(fighter.IsUsingSkill());
        EXPECT_GT(lowest, 0.75f * standingHipHeight()) << "never fell";
        EXPECT_GT(spinner.body.hips->position().y, 0.85f * standingHipHeight()) << "standing after";
    }
}

INSTANTIATE_TEST_SUITE_P(Spinners, FighterPrefabLoneSpinTest,
                         ::testing::Values(Spinner::PlayerStanding, Spinner::PlayerWalking, Spinner::Bot),
                         [](const ::testing::TestParamInfo<Spinner>& info) {
                             switch (info.param) {
                             case Spinner::PlayerStanding:
                                 return std::string("PlayerStanding");
                             case Spinner::PlayerWalking:
                                 return std::string("PlayerWalking");
                             case Spinner::Bot:
                                 return std::string("Bot");
                             }
                             return std::string();
                         });

} // namespace
