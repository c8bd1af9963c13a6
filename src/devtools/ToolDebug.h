#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace ka::devtools {

// The developer panel: its sliders (RefValueSlide) on its object and below it belong to it.
class ToolDebug final : public engine::Component {
    KA_COMPONENT(ToolDebug)
public:
    // The panel's root.
    engine::Ref<engine::GameObject> tool;

    // Enables itself only while the panel's root is active, and claims the sliders of its own object
    // and the active objects below it.
    void Awake() override;
};

} // namespace ka::devtools
