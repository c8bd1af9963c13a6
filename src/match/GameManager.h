#pragma once

#include "analytics/BattleClock.h"
#include "core/Scene.h"
#include "core/SingletonMono.h"
#include "core/SoundInfo.h"
#include "core/SubscriberList.h"
#include "fighter/MatchReferee.h"
#include "platform/math/Math.h"
#include "platform/time/Coroutine.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ka {

class FighterRoster;
class RagdollController;
class SoundManager;

// Referees one match on one map: keeps the fighters still standing, decides when the match is over
// and whether the player won, and after a delay posts EndGame (bool: the player won) on the bus, once.
// It also gives a bot its nearest opponent, plays a short slow motion when the player's fighter dies,
// measures the battle time on the wall clock and keeps the per-match hit and stun counters.
// Analytics reports go to the registered AnalyticsSetup only and are skipped when there is none.
// The fighters reach it as their MatchReferee, the analytics reports as the BattleClock.
class GameManager final : public SingletonMono<GameManager>, public MatchReferee, public BattleClock {
    KA_COMPONENT(GameManager)
public:
    GameManager() = default;
    // A copy takes the authored settings, not the match state.
    GameManager(const GameManager& other);

    // Registers `player`; false (and nothing changes) when it is null or already registered.
    bool AddPlayer(RagdollController* player) override;
    // Takes `player` out of the match; false when it was not registered. The player's removal starts a
    // lost result; a bot's starts a won result when at most one fighter remains after it. The first
    // removal that starts a result decides the match; when it leaves one fighter, that one has won.
    bool Remove(RagdollController* player) override;
    // The match is decided and `fighter` is the one its deciding removal left standing.
    bool IsWinner(const RagdollController* fighter) const override;
    // Tells PlayerDied, then reports the player's death ("death " with "player_killed" for a death
    // by damage, "player_trap_death" for one in a kill zone, each = 1). No report once the result is
    // announced.
    void PlayerDeath(DeathCause cause) override;
    // Counts a bot's death and reports it ("enemies_killed "). Nothing once the result is announced.
    void EnemiesDeath() override;
    // Plays the slow motion unless one is running: a quarter speed for one second of real time.
    void SlowMotion() override;
    // The fighter nearest to `pos` other than `self`, bot or player; none before StartGame or when
    // there is no other fighter. Equal distances keep the fighter registered first.
    RagdollController* FindNearsPlayer(const engine::Vec3& pos, const RagdollController* self) const override;
    // Marks the match as running and starts the battle clock.
    void StartGame();
    // Battle time as whole minutes and seconds, "MM:SS" ("62:05" after 1 h 2 min 5 s); "00:00" before
    // StartGame.
    std::string CalcBattleTime() const;
    // Whole seconds of wall-clock time since StartGame; 0 before it.
    std::int32_t BattleTime() const override;
    // Experience needed to rise to `level` from the previous one's start: BaseExp * (level - 1) ^ Exponent.
    static float CalcExp(std::int32_t level);
    // The battle HUD of the loaded scenes (inactive ones included), looked up on first use and kept;
    // none when the map has no HUD.
    FighterRoster* GetUIIngame() override;
    // The map's music player; none when the map has none.
    engine::GameObject* MusicManager() const { return m_MusicManager.get(); }
    // Scene authoring: the map's music player (a plain scene object until the music component exists).
    void SetMusicManager(engine::GameObject* music) { m_MusicManager = music; }
    // The fighters still in the match, in registration order.
    const std::vector<engine::Ref<RagdollController>>& GetPlayers() const { return players; }

    // The player's fighter, once registered.
    RagdollController* Player() const;
    // Replaces the player's fighter.
    void SetPlayer(RagdollController* player);
    // Whether a stunned player's fighter can be launched upward by hits.
    bool IsForceUpPlayer() const override { return m_IsForceUpPlayer; }
    // Whether a stunned bot can be launched upward by hits.
    bool IsForceUpBot() const override { return m_IsForceUpBot; }
    // The hit and stun counters below, one more each.
    void CountPlayerHit() override { t_PlayerHit++; }
    // The hit on the player's fighter is also told to PlayerIsHit.
    void CountPlayerIsHit() override;
    void CountPlayerIsStun() override { t_PlayerIsStun++; }
    // True once the result has been announced.
    bool IsEndgame() const { return isEndgame; }

    // Told of every weapon hit on the player's fighter and of its death, as they happen: what the
    // player feels (the gamepad's rumble) follows them.
    SubscriberList<> PlayerIsHit{"the player's hits"};
    SubscriberList<DeathCause> PlayerDied{"the player's death"};

    // Scene authoring: the map this manager belongs to.
    void SetCurrentMap(Scene map) { CurrentMap = map; }
    // Scene authoring: game seconds between the deciding death and EndGame.
    void SetDelayEndGame(float seconds) { m_DelayEndGame = seconds; }
    // Scene authoring: whether stunned fighters can be launched upward.
    void SetForceUp(bool player, bool bot) {
        m_IsForceUpPlayer = player;
        m_IsForceUpBot = bot;
    }

    // Scene authoring: the map's sound-effect spawner.
    void SetSoundManager(SoundManager* soundManager);
    // Spawns `sound` through the map's sound spawner; nothing when the map has none.
    void SpawnSound(const Core::SoundInfo& sound, const engine::Vec3& position, const engine::Quat& rotation);

    // A slow motion cut short (the manager's scene unloading mid-way) must not leave the game slowed.
    void OnDisable() override;

private:
    engine::Coroutine EndGame(bool isWin);
    engine::Coroutine C_SlowMotion(float duration);

    std::vector<engine::Ref<RagdollController>> players;
    Scene CurrentMap = Scene::Main;
    float m_DelayEndGame = 0.0f;
    bool m_IsForceUpPlayer = false;
    bool m_IsForceUpBot = false;
    engine::Ref<SoundManager> m_SoundManager;
    engine::Ref<engine::GameObject> m_MusicManager;
    float m_TargetTimeScale = 0.25f;
    float m_Duration = 1.0f;
    engine::CoroutineHandle c_SlowMotion;
    bool isEndgame = false;
    // Set by the first removal that starts a result, with the one fighter it left, if it left one.
    bool m_IsDecided = false;
    engine::Ref<RagdollController> m_Winner;
    std::int32_t enemiesDeathAmount = 0;
    engine::Ref<FighterRoster> UIInGame;
    std::optional<std::chrono::system_clock::time_point> _battleTime;

public:
    // Hits landed by the player's weapon on bots.
    std::int32_t t_PlayerHit = 0;
    // Hits landed on the player's fighter.
    std::int32_t t_PlayerIsHit = 0;
    // Times the player's fighter was stunned.
    std::int32_t t_PlayerIsStun = 0;
    // The match is running (set by StartGame, cleared by the battle HUD when it starts).
    bool IsStartGame = false;

private:
    engine::Ref<RagdollController> m_Player;
};

} // namespace ka
