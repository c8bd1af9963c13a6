#pragma once

#include "core/DevelopFactor.h"
#include "core/National.h"

#include <string>

namespace ka {

// One leaderboard entry. A new entry starts zeroed like any plain record; the board sets the level of
// the entries it makes, and a stored record without a level loads as level 1.
struct RankData {
    std::string Id; // a version-4 UUID text; the record's key in the store builds on it
    std::string Name;
    int Rank = 0; // 1-based position after the last sort
    National Nationality = National::Vietnamese;
    int Level = 0;
    int Exp = 0;
    ka::DevelopFactor DevelopFactor = ka::DevelopFactor::VerySlow;

    bool operator==(const RankData&) const = default;
};

} // namespace ka
