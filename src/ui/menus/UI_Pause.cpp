/*
 * Stops and resumes game time as the switch is flipped.
 */
#include "ui/menus/UI_Pause.h"

#include "platform/time/Time.h"

namespace ka {

void UI_Pause::OnSwapEnd(bool current, bool /*isAwake*/) {
    engine::Time::setTimeScale(current ? 1.0f : 0.0f);
}

} // namespace ka
