#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"
#include "ui/menus/UIID.h"
#include "ui/menus/UI_Animation.h"

namespace ka {

// A menu button that opens a panel: a press runs its extra callbacks, shakes the button and switches
// to `BtnFunction` through the UIManager, after playing `anim` when one is set and asked for (the new
// panel then shows at once and the old one hides when the animation is over). A button that opens
// None shakes and runs its callbacks but switches nothing.
class ButtonIdentify final : public engine::Component {
    KA_COMPONENT(ButtonIdentify)
public:
    // The button on this object, found before the first frame.
    engine::Ref<engine::Button> btn;
    // The panel it opens.
    UIID BtnFunction = UIID::None;
    // Play `anim` before switching.
    bool isUseAnim = false;
    // The switch's animation; may be absent.
    engine::Ref<UI_Animation> anim;
    // Extra callbacks of a press, run first.
    engine::UiEvent<> action;

    // Listens to the button on this object.
    void Start() override;
    // action, ClickAnimation, then the animated switch or ShowUI.
    void OnClick();
    // Switches to BtnFunction at once.
    void ShowUI();
    // A fading rotation shake of the button: 0.1 s, 10 degrees, 5 vibrations, no randomness, on real
    // time (menus shake in a paused game too).
    void ClickAnimation();
};

} // namespace ka
