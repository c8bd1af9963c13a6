/*
 * Plays scripted matches through the game manager together with the analytics setup. Each Match
 * gives the number of bots, the deaths in order, and the results and reports to expect. Loading
 * the scene creates the manager and the fighters; the test then starts the match, passes each
 * death to die, lets its wait go by, and finally compares the collected EndGame payloads and log
 * lines with the script.
 */
#include "analytics/AnalyticsSetup.h"
#include "analytics/AnalyticsTestLog.h"
#include "core/EventDispatcherExtension.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::EventListener;
using ka::EventPayload;
using ka::GameManager;
using ka::RagdollController;

namespace {

// One death in a scripted match: which fighter (0 is the player's), what the player's fighter died of,
// and the game time to let pass afterwards.
struct Death {
    int fighter;
    ka::DeathCause cause;
    float thenWait;
};

struct Match {
    const char* what;
    int bots;
    std::vector<Death> deaths;
    // Every EndGame payload in order, true for a win by the player. It is a list so that a result
    // posted twice shows up as a failure.
    std::vector<bool> results;
    // (event, first parameter name) of every analytics line, in order.
    std::vector<std::pair<std::string, std::string>> reports;
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const Match& match, std::ostream* out) {
    *out << match.what;
}

class MatchRefereeTest : public ::testing::TestWithParam<Match> {
protected:
    MatchRefereeTest() {
        // Runs when the test loads the scene, not here; until then manager is null and fighters is
        // empty.
        engine.scenes().registerScene("Rooftop", [this](Scene&) {
            // Without a registered setup the manager skips its reports, and the log would stay
            // empty.
            GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
            manager = GameObject::create("GameManager")->addComponent<GameManager>();
            manager->SetCurrentMap(ka::Scene::Rooftop);
            manager->SetDelayEndGame(1.0f);
            // One body more than there are bots: index 0 is the player, so three bots take indices
            // 1 to 3, the numbers used by the script.
            for (int i = 0; i <= GetParam().bots; ++i) {
                GameObject* body = GameObject::create(i == 0 ? "Player" : "Bot " + std::to_string(i));
                // Inactive: only the referee's part of a fighter takes part in this match.
                body->setActive(false);
                auto* movement = body->addComponent<ka::Movement>();
                movement->m_IsPlayer = i == 0;
                auto* fighter = body->addComponent<RagdollController>();
                fighter->m_Movement = movement;
                // Fighters register when created, as the fighter's own start-up does.
                GameManager::Instance()->AddPlayer(fighter);
                fighters.push_back(fighter);
            }
        });
    }

    // What a fighter's death does to the referee.
    void die(RagdollController* fighter, ka::DeathCause cause) {
        GameManager* referee = GameManager::Instance();
        if (fighter->IsPlayer()) {
            referee->PlayerDeath(cause);
            referee->Remove(fighter);
            referee->SlowMotion();
        } else {
            referee->EnemiesDeath();
            referee->Remove(fighter);
        }
    }

    katest::AnalyticsTestLog log;
    Engine engine;
    GameManager* manager = nullptr;
    std::vector<RagdollController*> fighters;
};

TEST_P(MatchRefereeTest, OneResultWithTheRightWinnerAndItsReports) {
    const Match& match = GetParam();
    std::vector<bool> results;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, EventID::EndGame, EventListener([&](Component* sender, const EventPayload& won) {
            EXPECT_EQ(sender, manager);
            results.push_back(won.asBool());
        }));
    engine.scenes().loadScene("Rooftop");
    engine.tick(1.0f / 60.0f);
    manager->StartGame();
    engine.runFor(3.0f);

    for (const Death& death : match.deaths) {
        die(fighters[static_cast<std::size_t>(death.fighter)], death.cause);
        engine.runFor(death.thenWait);
    }
    // Outlasts the one-second end delay after the last death and leaves room for a wrong second
    // result to appear.
    engine.runFor(5.0f);

    EXPECT_EQ(results, match.results);
    // The player's death slows time, so normal speed here shows that the slow motion has run out.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    std::vector<std::pair<std::string, std::string>> reports;
    for (const auto& event : log.events()) {
        const auto& params = event["params"];
        ASSERT_EQ(params.size(), 1u) << event.dump();
        // The value is 1 in every report; what happened is told by the event name and the
        // parameter name.
        EXPECT_EQ(params[0][1], 1) << event.dump();
        reports.emplace_back(event["event"].get<std::string>(), params[0][0].get<std::string>());
    }
    EXPECT_EQ(reports, match.reports);
}

constexpr ka::DeathCause kHit = ka::DeathCause::Damage;
constexpr ka::DeathCause kTrap = ka::DeathCause::KillZone;

// In the second match bot 2 dies 0.1 s after the player, inside the wait for the result, and still
// counts as kill 2; bot 3 dies 3 s later and adds no line. In the third the win stands although
// the player dies during the wait. The event names end in a space and are compared exactly. Tests
// are named by index because GoogleTest allows no spaces or commas in a name.
INSTANTIATE_TEST_SUITE_P(
    Matches, MatchRefereeTest,
    ::testing::Values(
        Match{"the player beats the one bot", 1, {{1, kHit, 0.0f}}, {true}, {{"enemies_killed ", "1"}}},
        Match{"the player is beaten early, the bots fight on, the last one dies after the result",
              3,
              {{1, kHit, 0.5f}, {0, kHit, 0.1f}, {2, kHit, 3.0f}, {3, kTrap, 0.0f}},
              {false},
              {{"enemies_killed ", "1"}, {"death ", "player_killed"}, {"enemies_killed ", "2"}}},
        Match{"the last bot dies, then the player falls into a trap during the wait",
              1,
              {{1, kHit, 0.5f}, {0, kTrap, 0.0f}},
              {true},
              {{"enemies_killed ", "1"}, {"death ", "player_trap_death"}}},
        Match{"no bot dies before the end",
              2,
              {{0, kHit, 0.0f}},
              {false},
              {{"death ", "player_killed"}, {"enemies_killed ", "0"}}}),
    [](const ::testing::TestParamInfo<Match>& info) { return "Match" + std::to_string(info.index); });

} // namespace
