/*
 * Ties the two-state switch to a stored setting: Awake passes the stored state through Swap, and
 * OnSwapEnd, reached from both Swap and OnSwap, writes it back before reporting.
 */
#include "ui/menus/UI_Toggle.h"

#include "analytics/AnalyticsSetup.h"
#include "core/LocalDatabase.h"

namespace ka {

void UI_Toggle::Awake() {
    Swap(LocalDatabase::Load(SaveKey, true), true);
}

void UI_Toggle::OnSwapEnd(bool current, bool isAwake) {
    LocalDatabase::SaveSound(SaveKey, current);
    TrackingData(current, isAwake);
}

void UI_Toggle::TrackingData(bool value, bool isAwake) {
    if (isAwake) {
        return;
    }
    AnalyticsSetup::Instance()->LogEvent(toString(SaveKey) + "_setting",
                                         {AnalyticsSetup::GetParam("enable", value)});
}

} // namespace ka
