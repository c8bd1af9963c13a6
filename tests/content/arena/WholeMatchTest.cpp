/*
 * Plays a complete match without a display or a human: an autopilot steers the player against bots
 * in a test arena until the end is announced or time runs out. A log component gathers
 * announcements and deaths while the engine ticks, and playMatch copies what matters into a plain
 * outcome before its engine goes away. The tests then check that the outcome agrees with itself,
 * and that the same seed gives it again bit for bit.
 */
#include "content/arena/TestArena.h"
#include "content/player/Autopilot.h"
#include "core/EventDispatcherExtension.h"
#include "fighter/KillEffect.h"
#include "fighter/PowerUpHandle.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ka::content;

namespace {

// Listens for the match's announcements: every EndGame and the order fighters died in.
class MatchLog : public engine::Component {
    KA_COMPONENT(MatchLog)
public:
    std::vector<bool> endGames;
    std::vector<std::string> deaths;
    std::vector<ka::RagdollController*> watched;

    void Start() override {
        // The listener appends instead of keeping the latest value, so a second announcement shows
        // up as a second entry.
        ka::EventDispatcherExtension::RegisterListener(
            this, ka::EventID::EndGame,
            ka::EventListener(*this, [this](engine::Component*, const ka::EventPayload& payload) {
                endGames.push_back(payload.asBool());
            }));
    }
    void Update() override {
        // Deaths are found by polling once a frame. Fighters that die in the same frame are logged
        // in watch order, and a name is logged once, so fighters must have distinct names to be
        // counted separately.
        for (ka::RagdollController* fighter : watched) {
            const std::string& name = fighter->gameObject().name();
            if (fighter->IsDeath() && std::find(deaths.begin(), deaths.end(), name) == deaths.end()) {
                deaths.push_back(name);
            }
        }
    }
};

// One whole match as it came out.
struct MatchOutcome {
    std::vector<bool> endGames;
    std::vector<std::string> deaths;
    std::uint64_t poseHash = 0;
    float seconds = 0.0f;
    int playerKills = 0;
    int playerExp = 0;
    float playerGold = 0.0f;
    int playerHits = 0;
    int playerWasHit = 0;
    bool playerPoweredUp = false;
};

// Folds the raw bytes of the positions and rotations into one number, by xor and then multiply.
// The result depends on the order of the bodies and on the exact bits: a difference in the last
// bit of one float, or 0.0 against -0.0, gives other input. The multiplication wraps, which is
// well defined for unsigned integers.
std::uint64_t hashPoses(const std::vector<engine::Rigidbody*>& bodies) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const engine::Rigidbody* body : bodies) {
        const engine::Vec3 p = body->position();
        const engine::Quat q = body->rotation();
        const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        unsigned char bytes[sizeof(values)];
        std::memcpy(bytes, values, sizeof(values));
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
    }
    return hash;
}

MatchOutcome playMatch(std::uint64_t seed, int bots, float limitSeconds) {
    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine engine(options);
    TestArenaOptions arenaOptions;
    arenaOptions.botCount = bots;
    TestArenaObjects arena = TestArena::build(arenaOptions);
    Autopilot pilot;
    auto* log = engine::GameObject::create("MatchLog")->addComponent<MatchLog>();
    std::vector<engine::Rigidbody*> bodies;
    // The player goes in first and the bots follow in arena order; this fixes the order of the
    // bodies in the hash as well.
    log->watched.push_back(arena.player.controller);
    for (const FighterPrefab& bot : arena.bots) {
        log->watched.push_back(bot.controller);
    }
    for (ka::RagdollController* fighter : log->watched) {
        for (auto* body : fighter->gameObject().getComponentsInChildren<engine::Rigidbody>()) {
            bodies.push_back(body);
        }
    }
    // MatchLog registers its listener in Start, so frames have to run before the match is started.
    engine.runFrames(2);
    arena.match->StartGame();
    MatchOutcome outcome;
    const float dt = 1.0f / 60.0f;
    float elapsed = 0.0f;
    // On reaching the limit the loop leaves endGames empty, and the caller's size check then fails
    // with the elapsed time.
    while (elapsed < limitSeconds && log->endGames.empty()) {
        pilot.steer();
        engine.tick(dt);
        elapsed += dt;
    }
    // Long enough for a second announcement, were there one.
    engine.runFor(3.0f);
    outcome.seconds = elapsed;
    outcome.endGames = log->endGames;
    outcome.deaths = log->deaths;
    // Hashed after the three extra seconds, so the aftermath of the match has to repeat too.
    outcome.poseHash = hashPoses(bodies);
    outcome.playerKills = arena.player.controller->Kill();
    outcome.playerExp = arena.player.controller->ExpGain();
    outcome.playerGold = arena.player.controller->GoldGain();
    outcome.playerHits = arena.match->t_PlayerHit;
    outcome.playerWasHit = arena.match->t_PlayerIsHit;
    outcome.playerPoweredUp = arena.player.powerUp->currentEffect != nullptr;
    return outcome;
}

// One match of the player's autopilot against three bots, played once for the suite.
class WholeMatchTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 7;
    static constexpr float kLimit = 120.0f;
    static const MatchOutcome& first() {
        // A function-local static: whichever test asks first plays the match and the other reuses
        // it, so the tests do not depend on their order.
        static const MatchOutcome outcome = playMatch(kSeed, 3, kLimit);
        return outcome;
    }
};

TEST_F(WholeMatchTest, EndsOnceWithEveryDeathCountedAndTheKillsCredited) {
    const MatchOutcome& outcome = first();
    ASSERT_EQ(outcome.endGames.size(), 1u) << "after " << outcome.seconds << " s";
    const bool won = outcome.endGames.front();
    const bool playerDied =
        std::find(outcome.deaths.begin(), outcome.deaths.end(), "Player") != outcome.deaths.end();
    // A win and a dead player exclude each other. The log keeps running after the announcement, so
    // a player falling in the last three seconds would also break this.
    EXPECT_EQ(won, !playerDied);
    if (won) {
        EXPECT_EQ(outcome.deaths.size(), 3u) << "every bot is down";
    }
    EXPECT_GT(outcome.playerHits, 0) << "the player's swings land";
    EXPECT_GT(outcome.playerWasHit, 0) << "the bots walk up and swing back";
    ASSERT_GT(outcome.playerKills, 0);
    EXPECT_GT(outcome.playerExp, 0);
    EXPECT_GT(outcome.playerGold, 0.0f);
    EXPECT_TRUE(outcome.playerPoweredUp) << "a kill puts the first tier in force";
}

TEST_F(WholeMatchTest, TheSameSeedPlaysTheSameMatch) {
    // Played in the same process on a new engine, so state carried over from an earlier match
    // would show up as a difference too.
    const MatchOutcome again = playMatch(kSeed, 3, kLimit);
    EXPECT_EQ(again.deaths, first().deaths);
    EXPECT_EQ(again.endGames, first().endGames);
    EXPECT_EQ(again.poseHash, first().poseHash);
}

} // namespace
