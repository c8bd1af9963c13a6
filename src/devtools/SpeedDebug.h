#pragma once

#include "devtools/RefValueSlide.h"

namespace ka::devtools {

// The walking-speed slider: the player's fighter walks at its value, every bot one slower; never
// below 0, as a negative speed walks a fighter backwards off the map.
class SpeedDebug final : public RefValueSlide {
    KA_COMPONENT(SpeedDebug)
public:
    // Sets the speed of every active fighter of the loaded scenes.
    void OnButtonClick() override;

    // The speed a fighter gets from `sliderValue`.
    static float SpeedFor(float sliderValue, bool isPlayer);
};

} // namespace ka::devtools
