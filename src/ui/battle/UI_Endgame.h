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
// gold (stored at once, counted up on screen after a delay), then after `delayAddExp` applies the
// level-ups that the stored experience reaches: it slides the experience bar through every level
// gained, posts LevelUp once with the final level and stores Level, CurrentExp and PreExp.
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

    // Shows the kill count when the label exists.
    void SetKill(const std::string& kill);
    // Shows the battle time when the label exists.
    void SetBattleTime(const std::string& time);

    // Becoming active: InitGold(), then the timed sequence InitLevel().
    void OnEnable() override;
    // Stores Gold + GainGold (through LocalDatabase::SaveGold), shows the total, starts GoldAnim().
    void InitGold();
    // The level-up step described above; the stores follow the LevelUp post, the slides play on.
    engine::Coroutine InitLevel();
    // Counts goldText up from 0 to GainGold over goldAddDuration after delayAddGold.
    void GoldAnim();
    // Slides levelBar from data.PreExp to data.Exp (out of data.ExpNeed) over expAnimDuration.
    void SlideExpAnim(const ExpAnim& data);
    // Plays the slides one after the other, rewriting nextLevel after each and curLevel after the last.
    void SlideExpLevelUpAnim(std::vector<ExpAnim> datas);

private:
    // The tween of one slide, bound to this panel.
    engine::TweenHandle SlideTween(const ExpAnim& data);

    int m_GainGold = 0;
};

} // namespace ka
