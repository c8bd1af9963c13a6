#include "ui/battle/UI_Endgame.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace ka {

namespace {

int loadInt(SaveKey key, int defaultValue) {
    return LocalDatabase::LoadInt(toString(key), defaultValue);
}

void show(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* text = label.get()) {
        text->setText(std::to_string(value));
    }
}

} // namespace

void UI_Endgame::SetKill(const std::string& kill) {
    if (engine::Text* label = killText.get()) {
        label->setText(kill);
    }
}

void UI_Endgame::SetBattleTime(const std::string& time) {
    if (engine::Text* label = BattleTimeText.get()) {
        label->setText(time);
    }
}

void UI_Endgame::OnEnable() {
    InitGold();
    startCoroutine(InitLevel());
}

void UI_Endgame::InitGold() {
    // The reward is stored before anything is shown, so a panel authored without its labels still
    // pays the player.
    const int total = loadInt(SaveKey::Gold, 0) + m_GainGold;
    LocalDatabase::SaveGold(total);
    if (topGoldText == nullptr || goldText == nullptr) {
        engine::Log::error("UI_Endgame: topGoldText and goldText must be set to show the gold reward");
        return;
    }
    show(topGoldText, total);
    GoldAnim();
}

void UI_Endgame::GoldAnim() {
    engine::Tweens::valueTo(0, m_GainGold, goldAddDuration,
                            [label = goldText](int counter) { show(label, counter); })
        .setDelay(delayAddGold)
        .setLink(*this);
}

engine::Coroutine UI_Endgame::InitLevel() {
    if (curLevel == nullptr || nextLevel == nullptr || levelBar == nullptr) {
        // Leaving the gain in CurrentExp loses nothing: the next results display applies it.
        engine::Log::error(
            "UI_Endgame: curLevel, nextLevel and levelBar must be set to apply the experience");
        co_return;
    }
    int level = loadInt(SaveKey::Level, 1);
    if (level < 1) {
        // The experience curve has no value below level 1; the stored value is left as it is.
        engine::Log::error(
            fmt::format("UI_Endgame: the stored Level {} is below 1; the experience is not applied", level));
        co_return;
    }
    const int preLevel = level;
    show(curLevel, level);
    show(nextLevel, level + 1);

    int exp = loadInt(SaveKey::CurrentExp, 0);
    int preExp = loadInt(SaveKey::PreExp, 0);
    float expNeed = GameManager::CalcExp(level + 1);
    levelBar->setValue(static_cast<float>(preExp) / expNeed);

    co_await engine::WaitForSeconds{delayAddExp};

    if (static_cast<float>(exp) - expNeed < 0.0f) {
        SlideExpAnim(ExpAnim(preExp, exp, expNeed, -1));
    } else {
        std::vector<ExpAnim> slides{ExpAnim(preExp, exp, expNeed, level)};
        while (static_cast<float>(exp) - expNeed >= 0.0f) {
            // Leaving a level takes the real need, but only its whole part is consumed.
            exp -= static_cast<int>(std::trunc(expNeed));
            ++level;
            expNeed = GameManager::CalcExp(level + 1);
            preExp = 0;
            slides.emplace_back(0, exp, expNeed, level);
        }
        SlideExpLevelUpAnim(std::move(slides));
    }

    if (level > preLevel) {
        EventDispatcherExtension::PostEvent(this, EventID::LevelUp, EventPayload(std::int32_t{level}));
    }
    LocalDatabase::Save(toString(SaveKey::CurrentExp), exp);
    LocalDatabase::Save(toString(SaveKey::Level), level);
    LocalDatabase::Save(toString(SaveKey::PreExp), exp);
}

void UI_Endgame::SlideExpAnim(const ExpAnim& data) {
    SlideTween(data);
}

engine::TweenHandle UI_Endgame::SlideTween(const ExpAnim& data) {
    return engine::Tweens::valueTo(data.PreExp, data.Exp, expAnimDuration,
                                   [bar = levelBar, need = data.ExpNeed](int counter) {
                                       if (engine::Slider* slider = bar.get()) {
                                           slider->setValue(static_cast<float>(counter) / need);
                                       }
                                   })
        .setLink(*this);
}

void UI_Endgame::SlideExpLevelUpAnim(std::vector<ExpAnim> datas) {
    if (datas.empty()) {
        return;
    }
    const ExpAnim first = datas.front();
    SlideTween(first).onComplete([this, first, rest = std::move(datas)]() mutable {
        if (rest.size() <= 1) {
            show(curLevel, first.Level);
        }
        show(nextLevel, first.Level + 1);
        rest.erase(rest.begin());
        SlideExpLevelUpAnim(std::move(rest));
    });
}

} // namespace ka
