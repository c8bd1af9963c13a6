#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace ka::devtools {

// Writes the list of the engine's profiler counters to the data folder whenever it is enabled; its
// label is cleared every frame (the developer overlay shows the live values instead).
class ProfilerController final : public engine::Component {
    KA_COMPONENT(ProfilerController)
public:
    engine::Ref<engine::Text> text;

    // Writes the counter list (GetAvailableProfilerStats::EnumerateProfilerStats).
    void OnEnable() override;
    // Empties the label.
    void Update() override;
};

} // namespace ka::devtools
