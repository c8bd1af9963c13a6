#pragma once

#include "platform/scene/Component.h"

namespace ka {

// A placeholder a scene may carry; its start and per-frame steps do nothing.
class SceneController final : public engine::Component {
    KA_COMPONENT(SceneController)
public:
    void Start() override {}
    void Update() override {}
};

} // namespace ka
