/*
 * Checks the match manager by itself: who is registered, when the result is posted, how slow
 * motion holds and releases the time scale, which fighter is nearest, and how battle time and
 * experience are worked out. The fixture makes a manager with a one-second end delay and a
 * listener that appends each EndGame payload to results, true when the player has won. Fighters
 * are bare inactive objects, so a test decides with AddPlayer and Remove who takes part, then
 * moves time on through the engine.
 */
#include "match/GameManager.h"

#include "analytics/AnalyticsSetup.h"
#include "analytics/AnalyticsTestLog.h"
#include "core/EventDispatcherExtension.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::EventListener;
using ka::EventPayload;
using ka::GameManager;
using ka::RagdollController;

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        manager = GameObject::create("GameManager")->addComponent<GameManager>();
        manager->SetDelayEndGame(1.0f);
        ka::EventDispatcherExtension::RegisterListener(
            nullptr, EventID::EndGame,
            EventListener([this](Component*, const EventPayload& won) { results.push_back(won.asBool()); }));
    }
    RagdollController* fighter(bool isPlayer, Vec3 position = {}) {
        GameObject* object = GameObject::create(isPlayer ? "Player" : "Bot");
        // Kept inactive, so that the fighter's own start-up does not register it: the tests do.
        object->setActive(false);
        object->transform().setPosition(position);
        auto* movement = object->addComponent<ka::Movement>();
        movement->m_IsPlayer = isPlayer;
        auto* made = object->addComponent<RagdollController>();
        // The player flag sits on the movement, and the fighter's own start-up does not run here,
        // so the two are linked by hand.
        made->m_Movement = movement;
        return made;
    }

    // Members are built in this order and destroyed in reverse: the log is in place before the
    // engine and outlasts it, and both exist when the constructor body creates the manager.
    katest::AnalyticsTestLog log;
    Engine engine;
    GameManager* manager = nullptr;
    std::vector<bool> results;
};

TEST_F(GameManagerTest, RegistrationIsByIdentity) {
    RagdollController* player = fighter(true);
    RagdollController* bot = fighter(false);
    EXPECT_TRUE(manager->AddPlayer(player));
    EXPECT_TRUE(manager->AddPlayer(bot));
    EXPECT_FALSE(manager->AddPlayer(player));
    EXPECT_FALSE(manager->AddPlayer(nullptr));
    EXPECT_EQ(manager->Player(), player);
    EXPECT_EQ(manager->GetPlayers().size(), 2u);

    // A new bot set up just like the registered one is still refused, since it is a different
    // object.
    EXPECT_FALSE(manager->Remove(fighter(false))) << "never registered";
    EXPECT_FALSE(manager->Remove(nullptr));
    EXPECT_EQ(manager->GetPlayers().size(), 2u);
    // Twice the end delay, so a result set going by either refused removal would have arrived by
    // now.
    engine.runFor(2.0f);
    EXPECT_TRUE(results.empty()) << "a refused removal starts nothing";
}

TEST_F(GameManagerTest, ResultIsPostedOnceAfterTheDelay) {
    RagdollController* player = fighter(true);
    RagdollController* bot = fighter(false);
    manager->AddPlayer(player);
    manager->AddPlayer(bot);
    // With the only bot gone the player has won. The checks sit on both sides of the one-second
    // delay, at 0.9 s and 1.1 s.
    EXPECT_TRUE(manager->Remove(bot));
    engine.runFor(0.9f);
    EXPECT_TRUE(results.empty());
    engine.runFor(0.2f);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_TRUE(manager->IsEndgame());
    manager->Remove(player);
    engine.runFor(2.0f);
    EXPECT_EQ(results, (std::vector<bool>{true})) << "a later death cannot post again";
}

TEST_F(GameManagerTest, SlowMotionLastsOneRealSecondAndIsNotRestarted) {
    manager->SlowMotion();
    EXPECT_EQ(Time::timeScale(), 0.25f);
    engine.runFrames(30);
    // This second call comes half-way. Had it restarted the second, the scale would still be 0.25
    // after the 30 + 29 + 2 = 61 frames at which normal speed is expected.
    manager->SlowMotion();
    engine.runFrames(29);
    EXPECT_EQ(Time::timeScale(), 0.25f);
    engine.runFrames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    manager->SlowMotion();
    EXPECT_EQ(Time::timeScale(), 0.25f) << "a finished slow motion can play again";
}

TEST_F(GameManagerTest, SlowMotionCutShortByTheSceneGoingLeavesNormalSpeed) {
    manager->SlowMotion();
    GameObject::destroy(&manager->gameObject());
    // The tick lets the destruction go through. The time scale is not part of the manager, so it
    // has to be put back as the manager goes.
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, NearestFighterIsAnyoneButTheAsker) {
    RagdollController* self = fighter(false, {0, 0, 0});
    RagdollController* close = fighter(false, {2, 0, 0});
    RagdollController* tie = fighter(true, {0, 0, -2});
    RagdollController* distant = fighter(false, {5, 0, 0});
    RagdollController* nearest = fighter(false, {1, 0, 0});

    // Distances from the origin are self 0, close 2, tie 2, distant 5 and nearest 1. The start
    // flag and the list are changed one at a time, so that each null result has a single cause.
    EXPECT_EQ(manager->FindNearsPlayer({}, self), nullptr) << "empty";
    manager->AddPlayer(self);
    manager->IsStartGame = true;
    EXPECT_EQ(manager->FindNearsPlayer({}, self), nullptr) << "only the asker";
    manager->IsStartGame = false;
    manager->AddPlayer(distant);
    EXPECT_EQ(manager->FindNearsPlayer({}, self), nullptr) << "before the match starts";
    manager->IsStartGame = true;
    EXPECT_EQ(manager->FindNearsPlayer({}, self), distant);
    manager->AddPlayer(close);
    manager->AddPlayer(tie);
    EXPECT_EQ(manager->FindNearsPlayer({}, self), close) << "equal distances keep the first registered";
    EXPECT_EQ(manager->FindNearsPlayer({}, nullptr), self) << "a fighter at the very spot";
    manager->AddPlayer(nearest);
    EXPECT_EQ(manager->FindNearsPlayer({}, self), nearest);
    GameObject::destroy(&nearest->gameObject());
    // A tick of no length completes the destruction without moving time on. The fighter was not
    // taken off with Remove, so the search itself has to pass over it.
    engine.tick(0.0f);
    EXPECT_EQ(manager->FindNearsPlayer({}, self), close) << "a destroyed fighter is skipped";
}

TEST_F(GameManagerTest, BattleTimeCountsWholeWallClockSeconds) {
    struct Case {
        float seconds;
        const char* text;
        int battleTime;
    };
    // Minutes do not roll over into hours: 3725 s is 62 × 60 + 5, shown as 62:05.
    const Case cases[] = {{0.0f, "00:00", 0}, {65.0f, "01:05", 65}, {3725.0f, "62:05", 3725}};
    EXPECT_EQ(manager->CalcBattleTime(), "00:00") << "before StartGame";
    EXPECT_EQ(manager->BattleTime(), 0);
    for (const Case& c : cases) {
        // Starting again in each round sets the count back to zero; without that the second
        // round's 65 s would add to what came before.
        manager->StartGame();
        Time::setTimeScale(0.25f); // the wall clock ignores slow motion
        // At a quarter speed the game clock would move only 16.25 s in the 65 s case and show
        // 00:16.
        engine.tick(c.seconds);
        Time::setTimeScale(1.0f);
        EXPECT_EQ(manager->CalcBattleTime(), c.text);
        EXPECT_EQ(manager->BattleTime(), c.battleTime);
    }
    EXPECT_TRUE(manager->IsStartGame);
}

TEST(GameManagerCurveTest, ExperienceCurve) {
    struct Case {
        int level;
        float exp;
    };
    // The expected values follow 50 × (level - 1)^1.1: level 1 gives 0, level 2 gives 50, and
    // level 3 gives 50 × 2^1.1 = 107.177.
    for (const Case& c :
         {Case{1, 0.0f}, Case{2, 50.0f}, Case{3, 107.177f}, Case{4, 167.418f}, Case{11, 629.463f}}) {
        EXPECT_NEAR(GameManager::CalcExp(c.level), c.exp, 1e-3f) << "level " << c.level;
    }
}

TEST_F(GameManagerTest, ReportsAreSkippedWithoutARegisteredAnalyticsSetup) {
    RagdollController* player = fighter(true);
    RagdollController* bot = fighter(false);
    manager->AddPlayer(player);
    manager->AddPlayer(bot);
    manager->PlayerDeath(ka::DeathCause::Damage);
    // The player leaves while a bot remains, so the match is lost. The result still has to be
    // posted although nothing can be reported.
    manager->Remove(player);
    engine.runFor(2.0f);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_TRUE(ka::AnalyticsSetup::IsNull()) << "the manager never makes one";
    EXPECT_TRUE(log.rawLines().empty());
}

} // namespace
