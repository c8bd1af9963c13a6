#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace ka {
class UI_Choose;
}

namespace ka::content {

// Shows a shop screen's BUY button only while the entry it would buy is not bought yet: a bright
// BUY under the skin the player already wears reads as an offer that tapping then ignores. The
// controls beside it (EQUIP, EQUIPPED) move to the middle while it is hidden.
class ShopBuyButton final : public engine::Component {
    KA_COMPONENT(ShopBuyButton)
public:
    // The screen whose current entry the button buys.
    engine::Ref<UI_Choose> screen;
    // The button, shown and hidden here.
    engine::Ref<engine::GameObject> button;
    // The controls beside it, and how far right of the middle they stand while it shows.
    std::vector<engine::Ref<engine::RectTransform>> beside;
    float besideOffset = 0.0f;

    // Follows the current entry: after a tap has chosen or bought one.
    void LateUpdate() override;
};

} // namespace ka::content
