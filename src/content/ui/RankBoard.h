#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/menus/RankInfo.h"

namespace ka::content {

// The lobby's leaderboard: the list of rows inside the panel's frame, the row template (rank, flag,
// name, level, and the highlight of the player's row) and the UI_Rank that fills them, with the
// simulated players' templates, their level and experience ranges and the flags.
class RankBoard {
public:
    // Rows are this far apart; the board's centring assumes it.
    static constexpr float kRowPitch = 110.0f;
    // A simulated player's first level is drawn from [kLowestLevel, kLevelsBelow): a new player
    // (level 1) starts below all of them, outside the top 50 of about 60, climbs into the top 50
    // after a few dozen matches and reaches the top only after hundreds.
    static constexpr int kLowestLevel = 2;
    static constexpr int kLevelsBelow = 30;

    // Builds the board into `frame` (the panel's list frame) and puts its UI_Rank on `panel`, the
    // object the lobby's switcher shows and hides.
    static void build(engine::Transform& frame, engine::GameObject& panel);
    // The 60 simulated players: twelve of each of the five nations, mixed.
    static RankInfoRef players();
};

} // namespace ka::content
