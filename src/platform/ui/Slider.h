#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A value between `minValue` and `maxValue` shown as a bar filled from the left; dragging along it
// or setting it calls `onValueChanged` with the new value when the value changes.
class Slider final : public Selectable {
    KA_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values snap to whole numbers.
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;
    // The bar's filled part, if any: its fill amount follows normalizedValue().
    Ref<Image> fillImage;

    // The value, inside the current range.
    float value() const;
    // Sets the value (clamped to the range; not a number reads as the minimum) and calls the
    // listeners when it changed.
    void setValue(float value);
    // Sets the value like setValue without calling the listeners (restoring a stored state).
    void setValueWithoutNotify(float value);
    // Where the value lies in the range, from 0 to 1 (0 for an empty range).
    float normalizedValue() const;
    // Sets the value from a fraction of the range.
    void setNormalizedValue(float fraction);

    // Clicking a slider changes nothing; returns whether it is interactable.
    bool click() override { return isInteractable(); }
    // A finger at `screenPoint` drags the value to its place along the slider's width on `screen`;
    // returns false when the slider is not interactable.
    bool dragTo(const Vec2& screenPoint, const ScreenMetrics& screen);

private:
    float clampToRange(float value) const;
    void showValue();

    float m_value = 0.0f;
};

} // namespace engine
