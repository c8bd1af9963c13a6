#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace ka {

// The settings button of the lobby: each press opens or closes the settings drop-down.
class UI_Setting final : public engine::Component {
    KA_COMPONENT(UI_Setting)
public:
    // The drop-down.
    engine::Ref<engine::GameObject> dropObject;

    // Flips the drop-down between shown and hidden (bound to a button).
    void OnSlideSetting();
};

} // namespace ka
