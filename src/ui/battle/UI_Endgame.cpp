/*
 * Credits a finished match's gold and experience to the local save, then animates the result from
 * a record of what was credited. CreditResult reads the save, works out the level-ups and leaves
 * m_Credited behind; InitGold and InitLevel draw from that record, so crediting has to come first.
 * The display steps here do not write to the save, so a missing label or slider costs only the
 * animation.
 */
#include "ui/battle/UI_Endgame.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/math/Saturating.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace ka {

namespace {

void show(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* text = label.get()) {
        text->setText(std::to_string(value));
    }
}

// The experience needed to leave `level`.
float expNeededAt(int level) {
    // The need is looked up under the following level: leaving level 3 takes CalcExp(4).
    return GameManager::CalcExp(engine::saturatingAdd(level, 1));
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
    CreditResult();
    InitGold();
    startCoroutine(InitLevel());
}

void UI_Endgame::CreditResult() {
    Credited credited;
    // Saturating, so a sum beyond the int range stops at the limit instead of wrapping round.
    credited.totalGold = engine::saturatingAdd(LocalDatabase::LoadProgress(SaveKey::Gold), m_GainGold);
    int level = LocalDatabase::LoadProgress(SaveKey::Level);
    int exp = std::max(0, engine::saturatingAdd(LocalDatabase::LoadProgress(SaveKey::CurrentExp), m_GainExp));
    credited.levelBefore = level;
    credited.preExp = LocalDatabase::LoadProgress(SaveKey::PreExp);

    float expNeed = expNeededAt(level);
    if (static_cast<float>(exp) - expNeed < 0.0f) {
        credited.slides.emplace_back(credited.preExp, exp, expNeed, -1);
    } else {
        // Makes one slide per level gained plus one for the rest. With needs of 100, 150 and 200
        // from level 4 and 270 experience, the slides end at 270 of 100 (level 4), 170 of 150
        // (level 5) and 20 of 200 (level 6).
        credited.slides.emplace_back(credited.preExp, exp, expNeed, level);
        while (static_cast<float>(exp) - expNeed >= 0.0f && level < std::numeric_limits<int>::max()) {
            // Leaving a level takes the real need, but only its whole part is consumed (a need the
            // float rounded above the experience must not leave a negative rest).
            exp = std::max(0, engine::saturatingSub(exp, engine::saturatingCast<int>(std::trunc(expNeed))));
            ++level;
            expNeed = expNeededAt(level);
            credited.slides.emplace_back(0, exp, expNeed, level);
        }
    }
    credited.level = level;

    // The whole result in one commit: a crash leaves all of it or none, never gold without the
    // level it came with.
    LocalDatabase::Batch result;
    // Only the gold is left out when the total is negative; experience and level still go into the
    // batch.
    if (credited.totalGold >= 0) {
        result.SaveGold(credited.totalGold);
    } else {
        engine::Log::error(fmt::format(
            "UI_Endgame: a gold reward of {} would leave a negative total; the gold is not changed",
            m_GainGold));
    }
    // PreExp gets the same value as CurrentExp, so the next result's first slide starts where this
    // one ends.
    result.Save(toString(SaveKey::CurrentExp), exp)
        .Save(toString(SaveKey::Level), level)
        .Save(toString(SaveKey::PreExp), exp);
    LocalDatabase::Save(result);
    m_Credited = std::move(credited);
}

void UI_Endgame::InitGold() {
    if (topGoldText == nullptr || goldText == nullptr) {
        engine::Log::error("UI_Endgame: topGoldText and goldText must be set to show the gold reward");
        return;
    }
    show(topGoldText, m_Credited.totalGold);
    GoldAnim();
}

void UI_Endgame::GoldAnim() {
    // The callback holds its own copy of the label reference, and show() tests it at each step of
    // the count.
    engine::Tweens::valueTo(0, m_GainGold, goldAddDuration,
                            [label = goldText](int counter) { show(label, counter); })
        .setDelay(delayAddGold)
        .setLink(*this);
}

engine::Coroutine UI_Endgame::InitLevel() {
    if (curLevel == nullptr || nextLevel == nullptr || levelBar == nullptr) {
        // The result is stored already; only its display is missing.
        engine::Log::error("UI_Endgame: curLevel, nextLevel and levelBar must be set to show the experience");
        co_return;
    }
    // A copy, because another activation during the wait below would replace m_Credited.
    const Credited credited = m_Credited;
    show(curLevel, credited.levelBefore);
    show(nextLevel, engine::saturatingAdd(credited.levelBefore, 1));
    // The starting fill is a fraction of the old level's need: 30 out of 120 puts the bar at 0.25.
    levelBar->setValue(static_cast<float>(credited.preExp) / expNeededAt(credited.levelBefore));

    co_await engine::WaitForSeconds{delayAddExp};

    // CreditResult adds at least one slide on either branch, so front() has an element.
    if (credited.level == credited.levelBefore) {
        SlideExpAnim(credited.slides.front());
    } else {
        // The slides continue through tween callbacks, so LevelUp is posted without waiting for
        // the last one.
        SlideExpLevelUpAnim(credited.slides);
        EventDispatcherExtension::PostEvent(this, EventID::LevelUp,
                                            EventPayload(std::int32_t{credited.level}));
    }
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
    // Copied out first, since the list itself is moved into the callback, which still needs this
    // slide's level.
    const ExpAnim first = datas.front();
    SlideTween(first).onComplete([this, first, rest = std::move(datas)]() mutable {
        // The list still includes the slide just finished, so a size of 1 means it was the last.
        // For slides of levels 4, 5 and 6, nextLevel becomes 5, 6 and then 7, and curLevel changes
        // once, to 6.
        if (rest.size() <= 1) {
            show(curLevel, first.Level);
        }
        show(nextLevel, first.Level + 1);
        rest.erase(rest.begin());
        SlideExpLevelUpAnim(std::move(rest));
    });
}

} // namespace ka
