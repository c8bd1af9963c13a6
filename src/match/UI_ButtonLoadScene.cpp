/*
 * Subscribes to the object's button in Start; on a click it runs the configured callbacks, the
 * shake and the scene load in that order. Without a button on the object nothing is subscribed.
 */
#include "match/UI_ButtonLoadScene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace ka {

void UI_ButtonLoadScene::Start() {
    btn = getComponent<engine::Button>();
    if (engine::Button* button = btn.get()) {
        button->onClick.addListener(*this, &UI_ButtonLoadScene::OnClick);
    }
}

void UI_ButtonLoadScene::OnClick() {
    action.invoke();
    ClickAnimation();
    engine::Engine::current().scenes().loadScene(SceneName(loadScene), engine::LoadSceneMode::Single);
}

void UI_ButtonLoadScene::ClickAnimation() {
    engine::Tweens::shakeRotation(transform(), 0.1f, 10.0f, 5, 0.0f, true, engine::ShakeRandomness::Harmonic)
        .setIgnoreTimeScale();
}

} // namespace ka
