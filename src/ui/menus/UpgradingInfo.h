#pragma once

#include <vector>

namespace ka {

// What an upgrade step raises.
enum class Upgrading { GoldMulti = 0, ForceUp = 1 };

// One authored step of an upgrade table.
struct UpgradingObject {
    Upgrading Type = Upgrading::GoldMulti;
    int Level = 0;
    int NeedGold = 0;
    float GoldBonusFactor = 0.0f;
    float ForceUpFactor = 0.0f;
};

// Authored upgrade tables. The upgrade panel does not read them: its prices follow
// UI_Upgrading::CalcCoinNeed.
struct UpgradingInfo {
    std::vector<UpgradingObject> Upgradings;
};

} // namespace ka
