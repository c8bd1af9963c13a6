#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace ka {

// The results panel, inactive during the match. Each time it becomes active it credits the match's
// gold and experience and the level-ups the stored experience then reaches, storing Gold, CurrentExp,
// Level and PreExp in one transaction, so that a crash at any moment leaves either the whole result
// or none of it. Then it shows the result: the total gold at once, the reward counted up after a
// delay, and after `delayAddExp` the experience bar sliding through every level gained, with LevelUp
// posted once with the final level.
class UI_Endgame final : public engine::Component {
    KA_COMPONENT(UI_Endgame)
public:
    // One slide of the experience bar: from PreExp to Exp out of a full bar of ExpNeed, filling the
    // bar of Level (-1 for the single slide of a display without a level-up).
    struct ExpAnim {
        ExpAnim(int preExp, int exp, float expNeed, int level)
            : PreExp(preExp), Exp(exp), ExpNeed(expNeed), Level(level) {}
        int PreExp;
        int Exp;
        float ExpNeed;
        int Level;
    };

    // The kill count; may be absent.
    engine::Ref<engine::Text> killText;
    // The battle duration; may be absent.
    engine::Ref<engine::Text> BattleTimeText;
    // The level being shown and the next one.
    engine::Ref<engine::Text> curLevel;
    engine::Ref<engine::Text> nextLevel;
    // Progress inside the level being shown, 0 to 1.
    engine::Ref<engine::Slider> levelBar;
    // Seconds before the experience animation, and the length of each slide.
    float delayAddExp = 1.0f;
    float expAnimDuration = 1.0f;
    // The gold reward counting up.
    engine::Ref<engine::Text> goldText;
    // Seconds before the gold count-up, and its length.
    float delayAddGold = 1.0f;
    float goldAddDuration = 1.0f;
    // The player's total gold.
    engine::Ref<engine::Text> topGoldText;

    // The gold reward of this match, credited at every activation.
    int GainGold() const { return m_GainGold; }
    // Sets the reward to credit; the battle HUD does so before activating the panel.
    void SetGainGold(int gold) { m_GainGold = gold; }
    // The experience reward of this match, credited at every activation.
    int GainExp() const { return m_GainExp; }
    // Sets the experience to credit; the battle HUD does so before activating the panel.
    void SetGainExp(int exp) { m_GainExp = exp; }

    // Shows the kill count when the label exists.
    void SetKill(const std::string& kill);
    // Shows the battle time when the label exists.
    void SetBattleTime(const std::string& time);

    // Becoming active: CreditResult(), InitGold(), then the timed sequence InitLevel().
    void OnEnable() override;
    // Adds GainGold to the stored gold and GainExp to the stored experience, applies the level-ups
    // it reaches and stores Gold (with SaveGold's rules), CurrentExp, Level and PreExp together.
    void CreditResult();
    // Shows the total gold and starts GoldAnim().
    void InitGold();
    // Shows the level as it was, waits `delayAddExp`, plays the slides of the credited result and
    // posts LevelUp when the level rose.
    engine::Coroutine InitLevel();
    // Counts goldText up from 0 to GainGold over goldAddDuration after delayAddGold.
    void GoldAnim();
    // Slides levelBar from data.PreExp to data.Exp (out of data.ExpNeed) over expAnimDuration.
    void SlideExpAnim(const ExpAnim& data);
    // Plays the slides one after the other, rewriting nextLevel after each and curLevel after the last.
    void SlideExpLevelUpAnim(std::vector<ExpAnim> datas);

private:
    // What the last CreditResult stored, for the display that follows.
    struct Credited {
        int totalGold = 0;
        int levelBefore = 1;
        int preExp = 0;
        int level = 1;
        std::vector<ExpAnim> slides;
    };

    // The tween of one slide, bound to this panel.
    engine::TweenHandle SlideTween(const ExpAnim& data);

    int m_GainGold = 0;
    int m_GainExp = 0;
    Credited m_Credited;
};

} // namespace ka
