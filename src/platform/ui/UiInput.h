#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class Selectable;

// Lets fingers and the mouse press the user interface. A press that goes down on a widget (found by
// UiHitTest) holds it pressed while the pointer stays over it and clicks it when the pointer comes up
// over it again; a press that slides off and back is pressed again, one that began elsewhere never
// clicks. A press on a slider drags its value along until it comes up, and one on a scroll frame
// (ScrollRect) its list. Floating joysticks that have
// no isOverUi predicate of their own are given isOverUi(), so a finger on a control never starts one.
//
// It reads Input::current() and lays points out on Screen::current(); get it with current() once
// when the game starts (headless runs that never touch the screen need none).
class UiInput final : public EngineSystem {
public:
    // The current engine's user-interface input (made on first use).
    static UiInput& current();

    // True when a window point (pixels, y down) lies on a user-interface raycast target.
    static bool isOverUi(Vec2 windowPoint);

    // After Update, so widgets see the frame's presses as the frame's other readers do.
    void update(float dt) override;

    // Presses that are holding a widget right now.
    int activePresses() const { return static_cast<int>(m_presses.size()); }

private:
    struct Press {
        std::uint64_t press = 0;
        Ref<Selectable> widget;
    };

    void giveJoysticksTheHitTest();

    std::vector<Press> m_presses;
};

} // namespace engine
