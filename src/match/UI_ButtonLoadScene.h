#pragma once

#include "core/Scene.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

namespace ka {

// A button that opens a scene in single mode (the results screen's way back to the lobby, menu
// shortcuts): its extra callbacks run first, then the button shakes and the load is queued.
class UI_ButtonLoadScene final : public engine::Component {
    KA_COMPONENT(UI_ButtonLoadScene)
public:
    // The button on the same object, found before the first frame.
    engine::Ref<engine::Button> btn;
    // Which scene the button opens.
    Scene loadScene = Scene::Main;
    // Extra click callbacks configured with the scene; may be empty.
    engine::UiEvent<> action;

    // Finds the button and subscribes OnClick to its click.
    void Start() override;
    // Runs `action`, then ClickAnimation(), then loads `loadScene` in single mode.
    void OnClick();
    // A short fading rotation shake of the button: 0.1 s, 10 degrees, 5 vibrations, no randomness, on
    // real time (a paused game still shakes its buttons).
    void ClickAnimation();
};

} // namespace ka
