/*
 * Links a slider to its value label. Start subscribes to the slider, OnValueChange formats each
 * new value into the label, and derived classes read value() when they apply it.
 */
#include "devtools/RefValueSlide.h"

#include "platform/math/Saturating.h"

#include <cmath>
#include <cstdlib>

namespace ka::devtools {

void RefValueSlide::Start() {
    if (engine::Slider* slider = slide.get()) {
        slider->onValueChanged.addListener(*this, &RefValueSlide::OnValueChange);
        // The listener hears only later changes, so the starting value is shown by hand.
        OnValueChange(slider->value());
    }
}

void RefValueSlide::OnValueChange(float value) {
    if (engine::Text* label = valueDisplay.get()) {
        label->setText(Format(value, isInt));
    }
}

float RefValueSlide::value() const {
    const engine::Slider* slider = slide.get();
    return slider != nullptr ? slider->value() : 0.0f;
}

std::string RefValueSlide::Format(float value, bool isInt) {
    if (isInt) {
        return std::to_string(engine::saturatingCast<int>(value));
    }
    // Rounded in hundredths in double, where the float's value is exact: nearbyint rounds ties to
    // even in the default rounding mode.
    const long long hundredths =
        engine::saturatingCast<long long>(std::nearbyint(static_cast<double>(value) * 100.0));
    const long long whole = std::llabs(hundredths / 100);
    const long long cents = std::llabs(hundredths % 100);
    // The sign comes from the total because the whole part of -0.5 is 0. That value gives -50
    // hundredths and shows "-0.5"; -1.05 gives whole 1 and cents 5, shown as "-1.05".
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(whole);
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            text += static_cast<char>('0' + cents % 10);
        }
    }
    return text;
}

} // namespace ka::devtools
