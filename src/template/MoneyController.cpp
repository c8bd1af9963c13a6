#include "template/MoneyController.h"

#include "core/LocalDatabase.h"
#include "platform/tween/Tweens.h"

namespace ka::kit {

void MoneyController::Awake() {
    currentGold = LocalDatabase::LoadProgress(SaveKey::Gold);
    show(currentGold);
}

void MoneyController::Start() {
    // A component added while its scene is built wakes before its label is wired.
    show(currentGold);
}

void MoneyController::OnEnable() {
    // The lobby hides the home panel's counter while another panel is open, where gold is spent:
    // coming back it shows what is stored, not what it showed before.
    currentGold = LocalDatabase::LoadProgress(SaveKey::Gold);
    show(currentGold);
    m_subscription = LocalDatabase::onGoldUpdate.subscribe([this](int gold) { UpdateGold(gold); });
}

void MoneyController::OnDisable() {
    LocalDatabase::onGoldUpdate.unsubscribe(m_subscription);
    m_subscription = 0;
}

void MoneyController::UpdateGold(int gold) {
    GoldAnim(gold);
}

void MoneyController::GoldAnim(int goldTarget) {
    engine::Tweens::valueTo(currentGold, goldTarget, increaseTime, [this](int gold) {
        show(gold);
    }).onComplete([this, goldTarget] {
          currentGold = goldTarget;
      }).setLink(*this);
}

std::string MoneyController::Format(int value) {
    const std::string digits = std::to_string(value);
    const std::size_t first = value < 0 ? 1 : 0;
    std::string text = digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

void MoneyController::show(int gold) {
    if (engine::Text* label = txt_Gold.get()) {
        label->setText(Format(gold));
    }
}

} // namespace ka::kit
