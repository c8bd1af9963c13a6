/*
 * Turns a button press into a panel switch: callbacks first, then the shake, then either a switch
 * that hands the animation's duration to UIManager or an immediate one.
 */
#include "ui/menus/ButtonIdentify.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "ui/menus/UIManager.h"

namespace ka {

void ButtonIdentify::Start() {
    btn = getComponent<engine::Button>();
    // An object without a button gets no listener.
    if (engine::Button* button = btn.get()) {
        button->onClick.addListener(*this, &ButtonIdentify::OnClick);
    }
}

void ButtonIdentify::OnClick() {
    action.invoke();
    ClickAnimation();
    UI_Animation* animation = anim.get();
    if (animation != nullptr && isUseAnim) {
        animation->ShowWithAnimation();
        UIManager::Instance()->ShowUI(BtnFunction, animation->GetDuration());
        // Leaving here keeps the immediate switch below from running on top of the animated one.
        return;
    }
    ShowUI();
}

void ButtonIdentify::ShowUI() {
    UIManager::Instance()->ShowUI(BtnFunction);
}

void ButtonIdentify::ClickAnimation() {
    // A shake started over a running one would start from the shaken pose.
    engine::Tweens::kill(transform(), true);
    engine::Tweens::shakeRotation(transform(), 0.1f, 10.0f, 5, 0.0f, true, engine::ShakeRandomness::Harmonic)
        .setIgnoreTimeScale();
}

} // namespace ka
