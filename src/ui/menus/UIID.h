#pragma once

#include <cstdint>

namespace ka {

// The lobby's panels (and the map's battle and results panels, which carry their ids as tags). A
// button names the panel it opens by its id; several panels may share one.
enum class UIID : std::int32_t {
    None = 0,
    Home = 1,
    Rank = 2,
    RankAward = 3,
    EndGame = 4,
    ChooseSkin = 5,
    ChooseWeapon = 6,
    Battle = 7,
    // The upgrade panel: a lobby panel like the others, after the ids above so that none of them moves.
    Upgrade = 8,
    // The map records: the stars won on every map.
    Records = 9,
};

} // namespace ka
