/*
 * Keeps a value within a range and its fill image in step with it. Drags become a fraction of the
 * width, then a value, and end in setValue, which refreshes the image before calling listeners.
 */
#include "platform/ui/Slider.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampToRange(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // Tested first because std::clamp would hand a NaN straight back.
    if (std::isnan(value)) {
        return low;
    }
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

float Slider::value() const {
    // Clamped again on reading because the public range fields can change after the value was
    // stored.
    return clampToRange(m_value);
}

void Slider::setValue(float value) {
    const float before = this->value();
    m_value = clampToRange(value);
    showValue();
    if (m_value != before) {
        onValueChanged.invoke(m_value);
    }
}

void Slider::setValueWithoutNotify(float value) {
    m_value = clampToRange(value);
    showValue();
}

void Slider::showValue() {
    if (Image* fill = fillImage.get()) {
        fill->setFillAmount(normalizedValue());
    }
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // The signed span also handles a reversed range: from 10 down to 0, the value 2.5 gives -7.5 /
    // -10 = 0.75.
    return span == 0.0f ? 0.0f : (value() - minValue) / span;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

bool Slider::dragTo(const Vec2& screenPoint, const ScreenMetrics& screen) {
    if (!isInteractable()) {
        return false;
    }
    const RectTransform* layout = getComponent<RectTransform>();
    if (layout == nullptr) {
        return false;
    }
    const UiRect area = layout->screenRect(screen);
    if (area.width() <= 0.0f) {
        return false;
    }
    // A point beyond either end gives a fraction outside 0 to 1, which setNormalizedValue clamps.
    setNormalizedValue((screenPoint.x - area.min.x) / area.width());
    return true;
}

} // namespace engine
