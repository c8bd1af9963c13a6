/*
 * Turns the speed slider's value into a walking speed for each Movement found when the button is
 * pressed.
 */
#include "devtools/SpeedDebug.h"

#include "fighter/Movement.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>

namespace ka::devtools {

void SpeedDebug::OnButtonClick() {
    const float slider = value();
    for (Movement* movement : engine::Engine::current().findObjectsOfType<Movement>()) {
        movement->SetSpeed(SpeedFor(slider, movement->IsPlayer()));
    }
}

float SpeedDebug::SpeedFor(float sliderValue, bool isPlayer) {
    if (std::isnan(sliderValue)) {
        return 0.0f;
    }
    // At 0.5 the player gets 0.5, while a bot's -0.5 is raised to 0.
    return std::max(0.0f, isPlayer ? sliderValue : sliderValue - 1.0f);
}

} // namespace ka::devtools
