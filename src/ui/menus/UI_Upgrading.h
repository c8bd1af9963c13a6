#pragma once

#include "core/SaveKey.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ka {

// The upgrade panel: the player spends gold on the attack and health levels (each from 1), whose
// next step costs CalcCoinNeed(level + 1) gold. A step the gold does not cover is greyed out by its
// cover and its button disabled. A purchase stores the new level and the remaining gold together,
// counts the bought step's cost label up from the price paid to the next price and reports
// "upgrading_atk" or "upgrading_hp" with "level". The panel keeps no state: every refresh reads the
// store. The player's fighter turns the stored levels into its attack and health when it starts.
class UI_Upgrading final : public engine::Component {
    KA_COMPONENT(UI_Upgrading)
public:
    engine::Ref<engine::Text> AtkLevelText;
    engine::Ref<engine::Text> AtkGoldText;
    engine::Ref<engine::GameObject> AttackBgDisable;
    engine::Ref<engine::Button> AtkUpButton;
    engine::Ref<engine::Text> HpLevelText;
    engine::Ref<engine::Text> HpGoldText;
    engine::Ref<engine::GameObject> HpBgDisable;
    engine::Ref<engine::Button> HpUpButton;

    // How long a cost label counts up to its new value (real time, so it also runs paused).
    static constexpr float kGoldAnimSeconds = 0.5f;

    // Binds the two buttons to their purchases.
    void Awake() override;
    // UpdateData(-1, -1).
    void OnEnable() override;

    // Shows the stored levels, the next steps' costs, and which steps the gold covers (gold >= cost).
    // A cost label counts up from `preAtkGold` / `preHpGold` unless that is -1 (set at once).
    void UpdateData(int preAtkGold, int preHpGold);
    // The gold that reaching `level` costs: 100 + 20 x level - 40.
    static int CalcCoinNeed(int level);
    // Buys the next attack level when the gold covers it; otherwise does nothing.
    void UpgradingAttack();
    // Buys the next health level when the gold covers it; otherwise does nothing.
    void UpgradingHeath();
    // Counts `text` up from `preGold` to `goldTarget` over kGoldAnimSeconds.
    void GoldAnim(int preGold, int goldTarget, engine::Text* text);
    // Reports "upgrading_atk" (AtkUpLevel) or "upgrading_hp" (HpUpLevel) with "level" = `level`.
    void TrackingData(SaveKey key, int level);

private:
    // Buys the next level of `key`; true when it was bought and stored.
    bool Buy(SaveKey key);
};

} // namespace ka
