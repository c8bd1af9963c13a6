#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace ka::devtools {

class ToolDebug;

// The base of the developer panel's sliders: shows the slider's value beside it and applies it when
// the panel's button is pressed (OnButtonClick, nothing here).
class RefValueSlide : public engine::Component {
    KA_COMPONENT(RefValueSlide)
public:
    // The panel it belongs to, set by the panel.
    engine::Ref<ToolDebug> tool;
    engine::Ref<engine::Slider> slide;
    engine::Ref<engine::Text> valueDisplay;
    // Shows the value as a whole number.
    bool isInt = true;

    // Follows the slider's changes and shows its value.
    void Start() override;
    // Shows `value`.
    void OnValueChange(float value);
    // Applies the slider's value; nothing in the base.
    virtual void OnButtonClick() {}
    // The slider's value; 0 without a slider.
    float value() const;

    // `value` as shown: whole numbers truncated toward zero, otherwise to the nearest hundredth with
    // ties to the even hundredth (0.125 shows 0.12, 0.375 shows 0.38), without trailing zeros.
    static std::string Format(float value, bool isInt);
};

} // namespace ka::devtools
