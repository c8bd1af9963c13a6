/*
 * Carries each pointer press from down to up and turns it into widget state, drags and clicks.
 * Every update matches the input layer's pointers against m_presses, starts an entry when a fresh
 * press hits a widget, drives that widget, and removes the entry on release. The widget is chosen
 * once, at the start, so the press stays with it wherever the pointer goes.
 */
#include "platform/ui/UiInput.h"

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHitTest.h"

#include <algorithm>

namespace engine {

UiInput& UiInput::current() {
    return Engine::current().system<UiInput>();
}

bool UiInput::isOverUi(Vec2 windowPoint) {
    const Screen& screen = Screen::current();
    return UiHitTest::frontmostTargetAt(screen.fromWindowPoint(windowPoint), screen.metrics()) != nullptr;
}

void UiInput::update(float /*dt*/) {
    giveJoysticksTheHitTest();
    const Input& input = Input::current();
    const Screen& screen = Screen::current();
    for (const Pointer& pointer : input.pointers()) {
        // Entries are matched by press number, so the widget found at the start is kept for later
        // frames.
        auto tracked = std::find_if(m_presses.begin(), m_presses.end(),
                                    [&pointer](const Press& p) { return p.press == pointer.press; });
        if (tracked == m_presses.end()) {
            if (!pointer.pressedThisFrame) {
                continue;
            }
            // The hit test uses where the pointer went down, since it may already have moved
            // within this frame.
            Selectable* hit = UiHitTest::findAt(screen.fromWindowPoint(pointer.downPosition));
            if (hit == nullptr) {
                continue;
            }
            m_presses.push_back({pointer.press, hit});
            // push_back can move the storage, so the iterator is taken again from the new last
            // element.
            tracked = std::prev(m_presses.end());
        }
        Selectable* widget = tracked->widget.get();
        // A reference that yields null ends the press; with its entry gone, later frames skip the
        // pointer because it is no longer newly pressed.
        if (widget == nullptr) {
            m_presses.erase(tracked);
            continue;
        }
        const Vec2 at = screen.fromWindowPoint(pointer.position);
        if (auto* slider = dynamic_cast<Slider*>(widget)) {
            slider->setPressed(pointer.down);
            // The slider also follows the release frame, so its value ends at the final position.
            slider->dragTo(at, screen.metrics());
        } else if (auto* scroll = dynamic_cast<ScrollRect*>(widget)) {
            scroll->setPressed(pointer.down);
            if (pointer.down) {
                scroll->dragTo(at, screen.metrics());
            } else {
                scroll->endDrag();
            }
        } else {
            // Testing again each frame means that another target appearing in front also counts as
            // leaving the widget.
            const bool over = UiHitTest::findAt(at) == widget;
            widget->setPressed(pointer.down && over);
            if (!pointer.down && over) {
                widget->click();
            }
        }
        if (!pointer.down) {
            m_presses.erase(tracked);
        }
    }
    // Presses the input layer forgot without an up (none should be) must not hold a widget forever.
    std::erase_if(m_presses, [&input](const Press& press) {
        const auto& pointers = input.pointers();
        const bool alive = std::any_of(pointers.begin(), pointers.end(),
                                       [&press](const Pointer& p) { return p.press == press.press; });
        if (!alive) {
            if (Selectable* widget = press.widget.get()) {
                widget->setPressed(false);
                if (auto* scroll = dynamic_cast<ScrollRect*>(widget)) {
                    scroll->endDrag();
                }
            }
        }
        return !alive;
    });
}

void UiInput::giveJoysticksTheHitTest() {
    for (Joystick* joystick : Engine::current().findObjectsOfType<Joystick>(true)) {
        // Running this every update reaches joysticks created later, while a predicate set by
        // someone else is kept.
        if (!joystick->isOverUi) {
            joystick->isOverUi = &UiInput::isOverUi;
        }
    }
}

} // namespace engine
