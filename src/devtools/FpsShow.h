#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

#include <string>

namespace ka::devtools {

// The frame-rate readout. It smooths the real frame time, so slow motion and the pause (which scale
// game time) do not change what it shows, and refreshes the label every `interval` real seconds.
class FpsShow final : public engine::Component {
    KA_COMPONENT(FpsShow)
public:
    // The label; the developer overlay reads readout() instead when there is none.
    engine::Ref<engine::Text> fpsText;
    // The smoothed real frame time in seconds.
    float deltaTime = 0.0f;
    // Real seconds between refreshes of the label.
    float interval = 0.5f;
    // Real time of the next refresh.
    float time = 0.0f;

    // Smooths this frame's real duration in, and refreshes the readout when it is due.
    void Update() override;
    // What the label shows now.
    const std::string& readout() const { return m_readout; }

    // The smallest whole number of frames per second not below 1 / `smoothedSeconds`, with " fps";
    // "-- fps" while no frame time is known yet (0, or not a number).
    static std::string Readout(float smoothedSeconds);

private:
    std::string m_readout = Readout(0.0f);
};

} // namespace ka::devtools
