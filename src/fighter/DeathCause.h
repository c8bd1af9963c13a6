#pragma once

namespace ka {

// What ended a fighter: the analytics report of the player's death names it.
enum class DeathCause {
    Damage,   // a hit took the last health
    KillZone, // the fighter fell into a kill zone (lava, the street, the void)
};

} // namespace ka
