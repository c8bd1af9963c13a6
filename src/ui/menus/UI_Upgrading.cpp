/*
 * Sells attack and health levels for gold, with the store as the only source of truth. A button
 * press notes the current price, Buy checks and stores the purchase, and UpdateData then rereads
 * everything and redraws both halves, since spending gold on one can put the other out of reach. A
 * failed purchase skips the redraw, leaving the panel as it was.
 */
#include "ui/menus/UI_Upgrading.h"

#include "analytics/AnalyticsSetup.h"
#include "core/GameConstant.h"
#include "core/LocalDatabase.h"
#include "platform/tween/Tweens.h"

#include <string>

namespace ka {

namespace {

void show(engine::Text* label, int value) {
    if (label != nullptr) {
        label->setText(std::to_string(value));
    }
}

} // namespace

void UI_Upgrading::Awake() {
    if (engine::Button* attack = AtkUpButton.get()) {
        attack->onClick.addListener(*this, &UI_Upgrading::UpgradingAttack);
    }
    if (engine::Button* health = HpUpButton.get()) {
        health->onClick.addListener(*this, &UI_Upgrading::UpgradingHeath);
    }
}

void UI_Upgrading::OnEnable() {
    UpdateData(-1, -1);
}

// The argument is the level being bought, not the one owned. With a base of 100 and 20 per level,
// going from level 1 to 2 costs 100 and from 2 to 3 costs 120. Results above the int range are
// capped.
int UI_Upgrading::CalcCoinNeed(int level) {
    // Widened: a level near the int limit must not wrap to a low price.
    const long long cost = static_cast<long long>(GameConstant::BaseCoin) +
                           static_cast<long long>(GameConstant::CoinPerLevel) * level -
                           2LL * GameConstant::CoinPerLevel;
    return cost > INT32_MAX ? INT32_MAX : static_cast<int>(cost);
}

void UI_Upgrading::UpdateData(int preAtkGold, int preHpGold) {
    const int gold = LocalDatabase::LoadProgress(SaveKey::Gold);
    const int atk = LocalDatabase::LoadProgress(SaveKey::AtkUpLevel);
    const int hp = LocalDatabase::LoadProgress(SaveKey::HpUpLevel);
    show(AtkLevelText.get(), atk);
    show(HpLevelText.get(), hp);
    const int atkCost = CalcCoinNeed(atk + 1);
    const int hpCost = CalcCoinNeed(hp + 1);
    if (engine::GameObject* cover = HpBgDisable.get()) {
        cover->setActive(hpCost > gold);
    }
    if (engine::GameObject* cover = AttackBgDisable.get()) {
        cover->setActive(atkCost > gold);
    }
    if (engine::Button* button = AtkUpButton.get()) {
        button->interactable = atkCost <= gold;
    }
    if (engine::Button* button = HpUpButton.get()) {
        button->interactable = hpCost <= gold;
    }
    // At most one label animates: an attack price takes precedence, and the health price is
    // considered only when the attack one is -1.
    if (preAtkGold != -1) {
        GoldAnim(preAtkGold, atkCost, AtkGoldText.get());
        show(HpGoldText.get(), hpCost);
    } else {
        show(AtkGoldText.get(), atkCost);
        if (preHpGold != -1) {
            GoldAnim(preHpGold, hpCost, HpGoldText.get());
        } else {
            show(HpGoldText.get(), hpCost);
        }
    }
}

bool UI_Upgrading::Buy(SaveKey key) {
    const int gold = LocalDatabase::LoadProgress(SaveKey::Gold);
    const int level = LocalDatabase::LoadProgress(key) + 1;
    const int cost = CalcCoinNeed(level);
    // The refresh enables a step the gold covers exactly, so the purchase takes that gold too.
    if (level <= 1 || gold < cost) {
        return false;
    }
    // One transaction: a crash can leave neither a level without its price nor a price without it.
    LocalDatabase::Batch purchase;
    purchase.Save(toString(key), level).SaveGold(gold - cost);
    // When storing fails, returning here keeps the purchase from being reported or shown.
    if (!LocalDatabase::Save(purchase)) {
        return false;
    }
    TrackingData(key, level);
    return true;
}

void UI_Upgrading::UpgradingAttack() {
    // Read before Buy, which raises the stored level; afterwards the same call would give the next
    // price. From level 1 the label thus counts from 100 to 120.
    const int paid = CalcCoinNeed(LocalDatabase::LoadProgress(SaveKey::AtkUpLevel) + 1);
    if (Buy(SaveKey::AtkUpLevel)) {
        UpdateData(paid, -1);
    }
}

void UI_Upgrading::UpgradingHeath() {
    const int paid = CalcCoinNeed(LocalDatabase::LoadProgress(SaveKey::HpUpLevel) + 1);
    if (Buy(SaveKey::HpUpLevel)) {
        // The -1 for attack lets UpdateData reach the branch that animates the health label.
        UpdateData(-1, paid);
    }
}

void UI_Upgrading::GoldAnim(int preGold, int goldTarget, engine::Text* text) {
    if (text == nullptr) {
        return;
    }
    // The tween runs on after this method returns, so it is linked to the label, and its callback
    // looks the label up again at each step.
    engine::Tweens::valueTo(
        preGold, goldTarget, kGoldAnimSeconds,
        [label = engine::Ref<engine::Text>(text)](int counter) { show(label.get(), counter); })
        .setIgnoreTimeScale()
        .setLink(*text);
}

void UI_Upgrading::TrackingData(SaveKey key, int level) {
    // Every key other than AtkUpLevel counts as health, which holds because Buy is called with
    // just these two keys.
    AnalyticsSetup::Instance()->LogEvent(
        key == SaveKey::AtkUpLevel ? "upgrading_atk" : "upgrading_hp",
        {AnalyticsSetup::GetParam("level", static_cast<std::int32_t>(level))});
}

} // namespace ka
