#pragma once

#include "content/scenes/MainScene.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/UiInput.h"

#include <string_view>

namespace lobby_test {

// Puts the game on `screen` as a phone reports it: the screen's metrics, the window's size and the
// UI's input.
inline void useScreen(const engine::ScreenMetrics& screen) {
    engine::Screen::current().setMetrics(screen);
    engine::Input::current().handle(
        engine::WindowSizeEvent{static_cast<int>(screen.size.x), static_cast<int>(screen.size.y)});
    engine::UiInput::current();
}

// Registers the real lobby over stand-in maps (each an empty "Arena"), so tests of the lobby's
// panels build no arena.
inline void registerLobbyOverStandInMaps(engine::Engine& engine) {
    ka::content::MainScene::registerWith(engine.scenes());
    for (const char* map : {"Rooftop", "Hockey", "Space", "Volcano"}) {
        engine.scenes().registerScene(map, [](engine::Scene&) { engine::GameObject::create("Arena"); });
    }
}

// The real lobby over stand-in maps on `screen`, loaded and three frames on.
inline void openLobby(engine::Engine& engine, const engine::ScreenMetrics& screen) {
    useScreen(screen);
    registerLobbyOverStandInMaps(engine);
    engine.scenes().loadScene("Main");
    engine.runFrames(3);
}

// The lobby's object called `name`, a root or anything under one; null when there is none.
inline engine::GameObject* findInLobby(std::string_view name) {
    for (engine::GameObject* root : engine::Engine::current().scenes().sceneByName("Main")->rootObjects()) {
        if (engine::Transform* found =
                root->name() == name ? &root->transform() : root->transform().find(name)) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

// A finger down on `widget`'s centre and up a frame later, as a player taps; the caller runs the
// frames that should follow the lift.
inline void press(engine::Engine& engine, engine::GameObject& widget) {
    const engine::Vec2 centre = widget.getComponent<engine::RectTransform>()->screenRect().center();
    const engine::Vec2 point(centre.x, engine::Screen::current().size().y - centre.y);
    engine::Input::current().handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Down, point});
    engine.runFrames(1);
    engine::Input::current().handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Up, point});
}

} // namespace lobby_test
