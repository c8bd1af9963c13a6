#pragma once

#include "core/SubscriberList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

#include <string>

namespace ka::kit {

// A gold counter that follows the game's stored gold ("Gold", the gold the player earns and spends):
// it shows the stored value when created and, while enabled, counts up or down to every new value
// over `increaseTime` seconds, with thousands grouping ("12,345"). The lobby's gold counters are
// these.
class MoneyController final : public engine::Component {
    KA_COMPONENT(MoneyController)
public:
    MoneyController() = default;
    // A copy takes the fields, not the subscription.
    MoneyController(const MoneyController& other)
        : engine::Component(other), increaseTime(other.increaseTime), txt_Gold(other.txt_Gold),
          txt_Diamond(other.txt_Diamond), currentGold(other.currentGold) {}

    // Seconds of the count animation.
    float increaseTime = 0.5f;
    engine::Ref<engine::Text> txt_Gold;
    // Read by nothing; the kit's counter shows no diamonds.
    engine::Ref<engine::Text> txt_Diamond;
    // The value shown when no count runs.
    int currentGold = 0;

    // Reads the stored gold into currentGold and shows it.
    void Awake() override;
    // Shows the stored gold again, once the label is surely set.
    void Start() override;
    // Follows the stored gold's changes; enabled again, it first shows the stored gold at once (it may
    // have changed meanwhile).
    void OnEnable() override;
    // Stops following.
    void OnDisable() override;

    // Counts to `gold` (GoldAnim).
    void UpdateGold(int gold);
    // Counts from currentGold to `goldTarget` over increaseTime; currentGold becomes the target when
    // the count ends. Overlapping counts each run to their own end.
    void GoldAnim(int goldTarget);

    // `value` with a comma between groups of three digits: "0", "999", "12,345", "-1,000".
    static std::string Format(int value);

private:
    void show(int gold);

    SubscriberList<int>::Id m_subscription = 0;
};

} // namespace ka::kit
