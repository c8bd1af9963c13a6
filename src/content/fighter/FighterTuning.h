#pragma once

#include "platform/math/Math.h"

namespace ka::content {

// The authored numbers of one fighter, with the reason for each. The defaults are what every
// fighter of the game's maps uses; tests and maps may override single values.
struct FighterTuning {
    // A bot's health before the player's level is added (GameConstant::EnemyHpPerLevel a level):
    // thirty of the player's level-1 hits (5 each), so a match against four lasts a minute or more
    // even though some bots leave it by a fall or a trap. (Fighters that stand in reach turn to face
    // their enemy, so most swings land.)
    int botBaseHealth = 150;
    // A bot's damage per hit before the level is added (GameConstant::EnemyAtkPerLevel a level):
    // the player (200 health at level 1) survives about thirty-three bot hits, enough to take on two
    // bots at once but not a crowd; the autopilot wins about half of its matches.
    int botBaseAttack = 6;
    // The knock-back impulse of the player's hit on the 8 kg hips: about a metre of stagger, enough
    // to read but not enough to throw a fighter across the arena.
    float forceAttack = 40.0f;
    // A bot's knock-back is weaker: several bots gang up on the player, and the player should be
    // sent over an edge by a fight lost, not by the first crowd it meets (at 30 one Rooftop match in
    // twelve was lost over the edge in its first half minute; at 25, once the fighters stood firmer
    // on warm-started joints, 5.8% of Rooftop's matches ended within 30 s against 4.75% at 20).
    float botForceAttack = 20.0f;
    // Added to a hit on a stunned fighter: a hop of about a metre, which a second hit can chain.
    engine::Vec3 stunFlyForce{0.0f, 110.0f, 0.0f};
    // Control lost to a hit: short enough that the struck fighter answers the next exchange.
    float cantMoveDuration = 0.8f;
    // Mana per landed hit and per second: a spin every ten hits or about half a minute of fighting.
    float manaPerHit = 10.0f;
    float manaRegen = 3.0f;
    // Walking speed (bots walk 1 m/s slower, their brain lowers it).
    float speed = 5.0f;
    // Linear drag on the hips (see Rigidbody::setDrag): stops a released fighter within a metre
    // and ends a knock-back's slide, at the cost of walking a little below `speed`.
    float hipDrag = 2.0f;
    // Three hits within five seconds stun for two seconds; then three seconds of immunity, so a
    // stunned fighter is not kept down for good.
    int stunAmount = 3;
    float stunWindow = 5.0f;
    float stunDuration = 2.0f;
    float nonStunTime = 3.0f;
    // Where a bot stops short of its target: just inside its reach (the reach ball ends about 1.85 m
    // ahead of the hips), so it swings at a target it walked to.
    float stoppingDistance = 1.3f;
    // Extra knock-back while spinning: the spin is the way to clear a crowd, and sends whoever it
    // catches near an edge over it.
    float skillForceBonus = 80.0f;
    // Seconds of game time between the deciding death and the result.
    float delayEndGame = 1.5f;
};

} // namespace ka::content
