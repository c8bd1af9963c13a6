#pragma once

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// An on/off switch: clicking flips it and calls `onValueChanged` with the new state. Its `graphic`
// (the check mark) is drawn only while it is on.
class Toggle final : public Selectable {
    KA_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Sets the state and calls the listeners when it changed.
    void setIsOn(bool on);
    // Sets the state without calling the listeners (restoring a stored setting).
    void setIsOnWithoutNotify(bool on);
    // Flips the state when interactable; returns whether it did.
    bool click() override;

    void Awake() override { showState(); }

private:
    void showState();

    bool m_isOn = true;
};

} // namespace engine
