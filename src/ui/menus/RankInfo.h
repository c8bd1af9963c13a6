#pragma once

#include "core/RankData.h"

#include <memory>
#include <vector>

namespace ka {

// The templates of the leaderboard's simulated players, in board order: a data asset. Only the name
// and the nation of a template are used; the board draws each player's level and experience.
struct RankInfo {
    std::vector<RankData> Ranks;
};

using RankInfoRef = std::shared_ptr<const RankInfo>;

} // namespace ka
