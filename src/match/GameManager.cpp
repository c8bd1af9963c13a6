/*
 * Keeps the fighters of a match and turns their removals into one announced result. Fighters come
 * in through AddPlayer and leave through Remove, which may start the EndGame coroutine; after a
 * delay that coroutine posts the outcome. Two flags mark the stages: m_IsDecided is set at the
 * deciding removal, isEndgame only once the delay has passed, so deaths in between are still
 * counted and reported. Slow motion, the battle clock and the sound spawner hang on the same
 * object but do not affect the result.
 */
#include "match/GameManager.h"

#include "analytics/AnalyticsSetup.h"
#include "audio/SoundManager.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "fighter/FighterRoster.h"
#include "fighter/RagdollController.h"
#include "platform/math/Saturating.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace ka {

namespace {

void Report(std::string_view name, std::vector<engine::AnalyticsParameter> parameters) {
    if (AnalyticsSetup::IsNull()) {
        return;
    }
    AnalyticsSetup::Instance()->LogEvent(name, parameters);
}

} // namespace

// Members left out of this list start from their own initialisers, so a new authored setting has
// to be added here or a copy falls back to its default.
GameManager::GameManager(const GameManager& other)
    : SingletonMono(other), CurrentMap(other.CurrentMap), m_DelayEndGame(other.m_DelayEndGame),
      m_IsForceUpPlayer(other.m_IsForceUpPlayer), m_IsForceUpBot(other.m_IsForceUpBot),
      m_SoundManager(other.m_SoundManager), m_MusicManager(other.m_MusicManager),
      m_TargetTimeScale(other.m_TargetTimeScale), m_Duration(other.m_Duration) {}

void GameManager::SetSoundManager(SoundManager* soundManager) {
    m_SoundManager = soundManager;
}

void GameManager::SpawnSound(const Core::SoundInfo& sound, const engine::Vec3& position,
                             const engine::Quat& rotation) {
    if (m_SoundManager) {
        m_SoundManager->Spawn(sound, position, rotation);
    }
}

bool GameManager::AddPlayer(RagdollController* player) {
    if (engine::isNone(player) || std::find(players.begin(), players.end(), player) != players.end()) {
        return false;
    }
    // The last registered fighter that calls itself the player becomes m_Player, replacing an
    // earlier one.
    if (player->IsPlayer()) {
        m_Player = player;
    }
    players.emplace_back(player);
    return true;
}

bool GameManager::Remove(RagdollController* player) {
    if (engine::isNone(player)) {
        return false;
    }
    auto found = std::find(players.begin(), players.end(), player);
    if (found == players.end()) {
        return false;
    }
    // Counted before the erase below, so 2 here means one fighter is left. With three bots and the
    // player, the first two bot removals (4, then 3) start nothing and the third (2) starts a win.
    const std::size_t before = players.size();
    const bool decides = before <= 2 || player->IsPlayer();
    if (before <= 2) {
        // Several removals may each start an EndGame; the first to finish its wait announces, and
        // the others find isEndgame set.
        startCoroutine(EndGame(!player->IsPlayer()));
    } else if (player->IsPlayer()) {
        startCoroutine(EndGame(false));
    }
    players.erase(found);
    if (decides && !m_IsDecided) {
        m_IsDecided = true;
        // If the player falls while three others stand, no winner is named, and later removals
        // cannot name one because the match is already decided.
        if (players.size() == 1) {
            m_Winner = players.front();
        }
    }
    return true;
}

bool GameManager::IsWinner(const RagdollController* fighter) const {
    return m_IsDecided && fighter != nullptr && m_Winner == fighter;
}

engine::Coroutine GameManager::EndGame(bool isWin) {
    co_await engine::WaitForSeconds{m_DelayEndGame};
    if (isEndgame) {
        co_return;
    }
    // Set before the event goes out, so listeners already see IsEndgame() as true.
    isEndgame = true;
    EventDispatcherExtension::PostEvent(this, EventID::EndGame, isWin);
    // EnemiesDeath reports only when a bot dies, so a match without kills is reported here.
    if (enemiesDeathAmount == 0) {
        Report("enemies_killed ", {AnalyticsSetup::GetParam("0", 1)});
    }
}

void GameManager::CountPlayerIsHit() {
    t_PlayerIsHit++;
    PlayerIsHit.notify();
}

void GameManager::PlayerDeath(DeathCause cause) {
    // Told ahead of the isEndgame check, so subscribers hear of a death even after the result is
    // announced.
    PlayerDied.notify(cause);
    if (isEndgame) {
        return;
    }
    // Named from the cause, not from the health: the health a fighter dies with is the health before
    // the fatal hit, positive for every death, which would report every death as a trap's.
    Report("death ", {AnalyticsSetup::GetParam(
                         cause == DeathCause::KillZone ? "player_trap_death" : "player_killed", 1)});
}

void GameManager::EnemiesDeath() {
    if (isEndgame) {
        return;
    }
    enemiesDeathAmount++;
    // The running count is the parameter's name, not its value: the third kill sends "3" = 1.
    Report("enemies_killed ", {AnalyticsSetup::GetParam(std::to_string(enemiesDeathAmount), 1)});
}

void GameManager::SlowMotion() {
    if (isRunning(c_SlowMotion)) {
        return;
    }
    // The wait runs in slowed game time, so the duration is scaled down to match: 1.0 * 0.25 =
    // 0.25 game seconds, which last one real second at quarter speed.
    c_SlowMotion = startCoroutine(C_SlowMotion(m_Duration * m_TargetTimeScale));
}

engine::Coroutine GameManager::C_SlowMotion(float duration) {
    engine::Time::setTimeScale(m_TargetTimeScale);
    co_await engine::WaitForSeconds{duration};
    engine::Time::setTimeScale(1.0f);
    c_SlowMotion.reset();
}

void GameManager::OnDisable() {
    // A stopped coroutine never reaches its own reset of the time scale. With no slow motion
    // running, the scale is left as it is.
    if (isRunning(c_SlowMotion)) {
        stopCoroutine(c_SlowMotion);
        engine::Time::setTimeScale(1.0f);
    }
}

RagdollController* GameManager::FindNearsPlayer(const engine::Vec3& pos,
                                                const RagdollController* self) const {
    if (!IsStartGame) {
        return nullptr;
    }
    // The first live fighter other than `self` is the starting candidate; a later one replaces it only
    // when strictly nearer.
    RagdollController* candidate = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<RagdollController>& entry : players) {
        RagdollController* fighter = entry.get();
        if (fighter == nullptr || fighter == self) {
            continue;
        }
        const float distance = glm::distance(pos, fighter->transform().position());
        if (candidate == nullptr || distance < best) {
            candidate = fighter;
            best = distance;
        }
    }
    return candidate;
}

void GameManager::StartGame() {
    IsStartGame = true;
    _battleTime = engine::Time::now();
}

std::int32_t GameManager::BattleTime() const {
    if (!_battleTime) {
        return 0;
    }
    // Whole seconds, rounded down: 59.9 s counts as 59. The system clock can be set back during a
    // match, which would make the difference negative; the clamp turns that into 0.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(engine::Time::now() - *_battleTime).count();
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(elapsed, 0, std::numeric_limits<std::int32_t>::max()));
}

std::string GameManager::CalcBattleTime() const {
    const std::int32_t seconds = BattleTime();
    // Two digits are a minimum width, so 6000 seconds read "100:00".
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

float GameManager::CalcExp(std::int32_t level) {
    // Level 3 gives BaseExp * 2 ^ Exponent. The saturating subtraction keeps the lowest int32
    // level from overflowing.
    return GameConstant::BaseExp * std::pow(static_cast<float>(engine::saturatingSub(level, std::int32_t{1})),
                                            GameConstant::Exponent);
}

FighterRoster* GameManager::GetUIIngame() {
    // A search that finds no HUD leaves the reference empty, so the next call searches again.
    if (UIInGame == nullptr) {
        UIInGame = engine::Engine::current().findObjectOfType<FighterRoster>(true);
    }
    return UIInGame.get();
}

RagdollController* GameManager::Player() const {
    return m_Player.get();
}

void GameManager::SetPlayer(RagdollController* player) {
    m_Player = player;
}

} // namespace ka
