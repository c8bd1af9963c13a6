#pragma once

#include "core/PoolingManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace katest {

// A scene holding a pool registry and an inactive effect template.
class PoolTestScene {
public:
    PoolTestScene() {
        manager = engine::GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
        spark = engine::GameObject::create("Spark");
        spark->setActive(false);
    }

    // The copies under the registry that carry a pool id, in making order (the pools' private templates
    // carry none).
    std::vector<ka::Core::PoolableObject*> stock() const {
        std::vector<ka::Core::PoolableObject*> copies;
        for (engine::Transform* child : manager->transform().children()) {
            auto* copy = child->gameObject().getComponent<ka::Core::PoolableObject>();
            if (copy != nullptr && !copy->PoolId().empty()) {
                copies.push_back(copy);
            }
        }
        return copies;
    }

    engine::Engine engine;
    ka::Core::PoolingManager* manager = nullptr;
    engine::GameObject* spark = nullptr;
};

} // namespace katest
