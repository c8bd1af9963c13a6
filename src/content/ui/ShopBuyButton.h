#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
}

namespace ka {
class UI_Choose;
}

namespace ka::content {

// Shows a shop screen's BUY button only while the entry it would buy is not bought yet: a bright
// BUY under the skin the player already wears reads as an offer that tapping then ignores.
class ShopBuyButton final : public engine::Component {
    KA_COMPONENT(ShopBuyButton)
public:
    // The screen whose current entry the button buys.
    engine::Ref<UI_Choose> screen;
    // The button, shown and hidden here.
    engine::Ref<engine::GameObject> button;

    // Follows the current entry: after a tap has chosen or bought one.
    void LateUpdate() override;
};

} // namespace ka::content
