#include "devtools/FpsShow.h"

#include "platform/math/Saturating.h"
#include "platform/time/Time.h"

#include <cmath>

namespace ka::devtools {

void FpsShow::Update() {
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    const float now = engine::Time::unscaledTime();
    if (time > now) {
        return;
    }
    time = now + interval;
    m_readout = Readout(deltaTime);
    if (engine::Text* label = fpsText.get()) {
        label->setText(m_readout);
    }
}

std::string FpsShow::Readout(float smoothedSeconds) {
    // A paused first frame smooths to 0: there is no rate to show yet.
    if (!(smoothedSeconds > 0.0f)) {
        return "-- fps";
    }
    return std::to_string(engine::saturatingCast<int>(std::ceil(1.0f / smoothedSeconds))) + " fps";
}

} // namespace ka::devtools
