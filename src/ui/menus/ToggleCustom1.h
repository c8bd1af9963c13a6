#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

namespace ka {

// A simple on/off button: each press flips `isOn`, hands the new value to `onClick` and shows
// `btnOn` or `btnOff`.
class ToggleCustom1 final : public engine::Component {
    KA_COMPONENT(ToggleCustom1)
public:
    // The button on this object, found before the first frame.
    engine::Ref<engine::Button> btn;
    // Shown while on, and while off.
    engine::Ref<engine::GameObject> btnOn;
    engine::Ref<engine::GameObject> btnOff;
    bool isOn = true;
    // Called with the new state after every press.
    engine::UiEvent<bool> onClick;

    // Shows the state, then listens to the button on this object.
    void Start() override;
    // Flips isOn, calls onClick with it, shows it.
    void OnClick();
    // Sets isOn without showing it (UpdateState shows it).
    void SetOnOff(bool p_Value) { isOn = p_Value; }
    // btnOn active and btnOff inactive when on, the reverse when off.
    void UpdateState();
};

} // namespace ka
