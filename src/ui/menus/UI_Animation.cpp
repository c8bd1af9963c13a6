/*
 * Starts all the moves in one pass and reports how long the slowest one takes, so a caller can
 * time a panel switch to it.
 */
#include "ui/menus/UI_Animation.h"

#include "platform/tween/Tweens.h"

#include <algorithm>

namespace ka {

void UI_Animation::ShowWithAnimation() {
    for (TweenObject& entry : anims) {
        engine::Transform* element = entry.transform.get();
        if (element == nullptr) {
            continue;
        }
        // Completing an earlier move puts the element back where it rests before p is read.
        engine::Tweens::kill(*element, true);
        UITween& move = entry.tween;
        const engine::Vec3 rest = element->position();
        move.defaultPos = rest;
        engine::TweenHandle tween = engine::Tweens::moveTo(*element, rest + move.End, move.Duration);
        tween.setDelay(move.Delay).setEase(move.Ease).setIgnoreTimeScale();
        // A move with End (0, 300, 0) finishes 300 above its rest, and the callback then puts it
        // back. It captures the Ref because the element may be gone by then.
        if (move.IsTo) {
            tween.onComplete([target = entry.transform, rest] {
                if (engine::Transform* moved = target.get()) {
                    moved->setPosition(rest);
                }
            });
        } else {
            tween.from();
        }
    }
}

float UI_Animation::GetDuration() const {
    float longest = 0.0f;
    for (const TweenObject& entry : anims) {
        // A Duration of 0.5 with a Delay of 0.2 counts as 0.7.
        longest = std::max(longest, entry.tween.Duration + entry.tween.Delay);
    }
    return longest;
}

} // namespace ka
