#pragma once

#include "core/SubscriberList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace ka::content {

// The lobby's gold counter: shows the stored "Gold" (0 when never stored) whenever it is enabled and
// follows every saved change while it stays enabled.
class LobbyGoldText final : public engine::Component {
    KA_COMPONENT(LobbyGoldText)
public:
    LobbyGoldText() = default;
    // A copy takes the label, not the subscription.
    LobbyGoldText(const LobbyGoldText& other) : engine::Component(other), label(other.label) {}

    // The label that shows the gold.
    engine::Ref<engine::Text> label;

    // Shows the stored gold and follows its changes.
    void OnEnable() override;
    // Shows the stored gold again, once the label is surely set.
    void Start() override;
    // Stops following.
    void OnDisable() override;

private:
    void showStored();
    void show(int gold);

    SubscriberList<int>::Id m_subscription = 0;
};

} // namespace ka::content
