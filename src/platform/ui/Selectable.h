#pragma once

#include "platform/scene/Component.h"

namespace engine {

// Base of the widgets a finger can press: buttons, toggles, sliders. Input marks the widget under a
// finger pressed while the finger is down (for drawing) and clicks it when the finger lifts over it;
// tests and the simulator call click() directly.
class Selectable : public Component {
public:
    // Authored switch; a widget that is not interactable ignores presses and clicks.
    bool interactable = true;

    // Interactable, enabled and on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    // True while a finger holds the widget down.
    bool isPressed() const { return m_pressed && isInteractable(); }
    // Input's report that a finger went down on (true) or left (false) the widget; a widget that is
    // not interactable cannot be pressed.
    void setPressed(bool pressed) { m_pressed = pressed && isInteractable(); }
    // Acts as a completed press would; returns false (doing nothing) when not interactable.
    virtual bool click() = 0;
    // Whether the widget is drawn darker and smaller while pressed (a frame that is dragged is not).
    virtual bool showsPress() const { return true; }

    void OnDisable() override { m_pressed = false; }

protected:
    Selectable() = default;
    Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}

private:
    bool m_pressed = false;
};

} // namespace engine
