#pragma once

#include "fighter/DeathCause.h"
#include "platform/math/Math.h"

#include <cstdint>

namespace ka {

class FighterRoster;
class RagdollController;

// The match a fighter fights in, as the fighter sees it: what the fighter tells it (joining, its
// death, the hits and stuns it takes and deals) and what it asks of it (the nearest opponent, whether
// stunned fighters fly, the battle roster). The match manager implements it; the fighters only know
// this side, so that the match can know the fighters without the two folders including each other.
class MatchReferee {
public:
    // The referee of the loaded scenes (an active one), or null when no scene has a match. A fighter
    // without a match skips the call it would have made.
    static MatchReferee* Current();

    // Registers a fighter; false when it is null or already registered.
    virtual bool AddPlayer(RagdollController* player) = 0;
    // Takes a fighter out of the match; false when it was not registered.
    virtual bool Remove(RagdollController* player) = 0;
    // The result is decided and `fighter` is the one left standing: nothing may kill it any more.
    virtual bool IsWinner(const RagdollController* fighter) const = 0;
    // The player's fighter died of `cause`.
    virtual void PlayerDeath(DeathCause cause) = 0;
    // A bot died.
    virtual void EnemiesDeath() = 0;
    // Slows the game down for a moment (the player's death).
    virtual void SlowMotion() = 0;
    // The fighter nearest to `pos` other than `self`; null when there is none.
    virtual RagdollController* FindNearsPlayer(const engine::Vec3& pos,
                                               const RagdollController* self) const = 0;
    // Whether hits launch a stunned player's fighter, or a stunned bot, upward.
    virtual bool IsForceUpPlayer() const = 0;
    virtual bool IsForceUpBot() const = 0;
    // The battle HUD's fighter list; null when the map has no HUD.
    virtual FighterRoster* GetUIIngame() = 0;

    // The match statistics: a hit by the player's weapon on a bot, a hit on the player's fighter, a
    // stun of the player's fighter.
    virtual void CountPlayerHit() = 0;
    virtual void CountPlayerIsHit() = 0;
    virtual void CountPlayerIsStun() = 0;

protected:
    ~MatchReferee() = default;
};

} // namespace ka
