#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiHitTest.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace menus_test {

// A fresh data folder, an engine and a pixel canvas on a 1000 x 600 screen, with a way to tap
// widgets the way a finger does (through the hit test, so a covered or hidden button is missed).
class MenuTestScene {
public:
    MenuTestScene() {
        engine::Screen::current().setSize({1000.0f, 600.0f});
        canvas = engine::GameObject::create("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>()->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    }

    // An empty full-screen panel under the canvas.
    engine::GameObject* panel(const std::string& name) {
        engine::GameObject* object = engine::GameObject::create(name, &canvas->transform());
        object->addComponent<engine::RectTransform>()->stretchToParent();
        return object;
    }
    // A 100 x 50 button with a face at `position` (pixels from the bottom-left corner) under `parent`.
    engine::Button* button(const std::string& name, engine::Transform& parent, const engine::Vec2& position) {
        engine::GameObject* object = engine::GameObject::create(name, &parent);
        object->addComponent<engine::RectTransform>()->place({0.0f, 0.0f}, position, {100.0f, 50.0f});
        object->addComponent<engine::Image>();
        return object->addComponent<engine::Button>();
    }
    // A finger on the widget's centre: true when it reached a button there.
    static bool tap(const engine::Component& widget) {
        const engine::RectTransform* rect = widget.getComponent<engine::RectTransform>();
        return rect != nullptr && engine::UiHitTest::clickAt(rect->screenRect().center());
    }
    // The analytics events reported so far, in order.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> found;
        std::ifstream log(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(log, line);) {
            found.push_back(nlohmann::json::parse(line));
        }
        return found;
    }

    testing_support::TempDataFolder data;
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
};

} // namespace menus_test
