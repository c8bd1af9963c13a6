#pragma once

#include "core/SaveKey.h"
#include "ui/menus/UI_Swap.h"

namespace ka {

// The sound or music switch of the settings: its state is the stored setting (on when never
// stored). When created it takes the stored state and stores it back (so the store holds the key
// after the first menu visit) without reporting; every flip by the player stores the new state,
// which notifies the sound or music players, and reports "Sound_setting" or "Music_setting" with
// "enable" = "True" or "False".
class UI_Toggle final : public UI_Swap {
    KA_COMPONENT(UI_Toggle)
public:
    // Which setting: Sound or Music.
    ka::SaveKey SaveKey = ka::SaveKey::Sound;

    // Creation step: Swap(stored state, true).
    void Awake() override;
    // Stores the state through LocalDatabase::SaveSound, then TrackingData.
    void OnSwapEnd(bool current, bool isAwake) override;
    // Reports the setting event unless `isAwake`.
    void TrackingData(bool value, bool isAwake);
};

} // namespace ka
