#pragma once

#include "devtools/RefValueSlide.h"

namespace ka::devtools {

// The gold slider: adds its whole value to the game's stored "Gold", kept within MinGold..MaxGold.
class GoldDebug final : public RefValueSlide {
    KA_COMPONENT(GoldDebug)
public:
    int MinGold = 0;
    int MaxGold = 99999;

    // Stores the new gold through LocalDatabase::SaveGold, which tells the gold counters.
    void OnButtonClick() override;

    // The stored gold plus the whole part of `sliderValue`, within `minGold`..`maxGold`.
    static int NewGold(int stored, float sliderValue, int minGold, int maxGold);
};

} // namespace ka::devtools
