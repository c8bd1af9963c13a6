#pragma once

#include "ui/menus/UI_Swap.h"

namespace ka {

// The battle's pause switch: in its default state the game runs (time scale 1), flipped it stops
// (time scale 0) until it is flipped back. Its Defaults are the controls of the running match, its
// Targets the pause panel.
class UI_Pause final : public UI_Swap {
    KA_COMPONENT(UI_Pause)
public:
    // The time scale becomes 1 when `current` (running), 0 otherwise.
    void OnSwapEnd(bool current, bool isAwake) override;
};

} // namespace ka
