#pragma once

#include "platform/scene/Component.h"
#include "ui/menus/UITween.h"

#include <vector>

namespace ka {

// A small fly-in and fly-out player for menu switches: every element of `anims` moves at once, each
// with its own offset, length, delay and curve. It plays on real time, so a paused game does not
// stop it, and an element still moving from an earlier start is first brought to its resting place,
// so quick taps never leave it displaced.
class UI_Animation final : public engine::Component {
    KA_COMPONENT(UI_Animation)
public:
    // The elements and their moves, started together.
    std::vector<TweenObject> anims;

    // Starts every move: an IsTo move goes from the element's position p to p + End and snaps back to
    // p when it completes; a come-from move jumps to p + End and returns to p.
    void ShowWithAnimation();
    // The longest Duration + Delay of the moves; 0 without any.
    float GetDuration() const;
};

} // namespace ka
