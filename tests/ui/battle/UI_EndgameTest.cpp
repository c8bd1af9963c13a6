/*
 * Exercises the results panel shown after a match: crediting gold, turning experience into levels,
 * and animating both. The tests write gold, level and experience to the store, activate the panel,
 * advance engine time, then compare labels, bar, LevelUp events and the rows written back. Storing
 * happens on activation, while labels and bar catch up over the following seconds, so many checks
 * are tied to a point in time. The panel works from the stored values when it opens, which is why
 * the store is filled first.
 */
#include "ui/battle/UI_Endgame.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::LocalDatabase;
using ka::SaveKey;
using ka::UI_Endgame;

namespace {

// The fallback of -999 matches no value expected here, so a row that was never written fails a
// check instead of passing as 0.
int stored(SaveKey key) {
    return LocalDatabase::LoadInt(ka::toString(key), -999);
}
void store(SaveKey key, int value) {
    LocalDatabase::Save(ka::toString(key), value);
}
void startPlayerAt(int level, int preExp, int currentExp) {
    store(SaveKey::Level, level);
    store(SaveKey::PreExp, preExp);
    store(SaveKey::CurrentExp, currentExp);
}

// A results panel with every label and the level bar in the current engine, inactive as during a
// match, and a LevelUp listener. Timings keep the defaults: gold counts up from 1 s to 2 s after
// activation, the level step runs at 1 s and each slide of the bar takes 1 s.
struct Results {
    // The object is deactivated before the panel is added, so nothing opens until a test has
    // filled the store and activates it. The LevelUp listener captures this, so the struct must
    // stay where it was built while events can arrive.
    Results() {
        GameObject* object = GameObject::create("Results");
        object->setActive(false);
        panel = object->addComponent<UI_Endgame>();
        const auto label = [&](const char* name) {
            return GameObject::create(name, &object->transform())->addComponent<Text>();
        };
        panel->curLevel = label("curLevel");
        panel->nextLevel = label("nextLevel");
        panel->goldText = label("gold");
        panel->topGoldText = label("topGold");
        panel->levelBar = GameObject::create("bar", &object->transform())->addComponent<Slider>();
        ka::EventDispatcherExtension::RegisterListener(
            nullptr, EventID::LevelUp, ka::EventListener([this](Component*, const ka::EventPayload& level) {
                levelUps.push_back(level.asInt());
                // Reading the store inside the callback shows what a listener finds at that
                // moment; a check after the run could not tell whether the rows were written
                // before or after the event.
                storeDuringLevelUp.emplace_back(stored(SaveKey::Level), stored(SaveKey::CurrentExp));
            }));
    }
    std::string labels() const { return panel->curLevel->text() + "/" + panel->nextLevel->text(); }

    UI_Endgame* panel = nullptr;
    std::vector<int> levelUps;
    std::vector<std::pair<int, int>> storeDuringLevelUp;
};

class UI_EndgameTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder data;
};

TEST_F(UI_EndgameTest, WorkedLevelUpExampleSlidesThroughEveryLevel) {
    Engine engine;
    Results results;
    // 200 from level 1: 50 leaves level 1 and 150 remain, 107 leaves level 2 and 43 remain, short
    // of 167.42. PreExp plays no part in this sum; it sets where the bar starts.
    startPlayerAt(1, 30, 200);
    results.panel->gameObject().setActive(true);
    EXPECT_EQ(results.labels(), "1/2");
    EXPECT_FLOAT_EQ(results.panel->levelBar->value(), 0.6f) << "the bar starts at PreExp 30 of 50";
    EXPECT_EQ(stored(SaveKey::Level), 3) << "the whole result is stored when the panel opens";
    EXPECT_EQ(stored(SaveKey::CurrentExp), 43);
    EXPECT_EQ(stored(SaveKey::PreExp), 43);
    EXPECT_TRUE(results.levelUps.empty()) << "the display waits for its delay";

    engine.runFor(1.1f);
    EXPECT_EQ(results.levelUps, std::vector<int>{3});
    EXPECT_EQ(results.storeDuringLevelUp, (std::vector<std::pair<int, int>>{{3, 43}}))
        << "LevelUp listeners find the new level stored";

    // Slides: (30 -> 200 of 50) from 1 s, (0 -> 150 of 107.18) from 2 s, (0 -> 43 of 167.42) from 3 s.
    struct Moment {
        float at; // seconds since activation
        const char* labels;
    };
    // The first three moments lie in the middle of a slide and the last is half a second after the
    // final slide ended at 4 s, so small frame rounding cannot move a check across a boundary. The
    // next label reaches 3 while the current one still says 1.
    const Moment moments[] = {{1.5f, "1/2"}, {2.5f, "1/2"}, {3.5f, "1/3"}, {4.5f, "3/4"}};
    float now = 1.1f;
    for (const Moment& m : moments) {
        engine.runFor(m.at - now);
        now = m.at;
        EXPECT_EQ(results.labels(), m.labels) << "at " << m.at << " s";
    }
    EXPECT_NEAR(results.panel->levelBar->value(), 43.0f / 167.41833f, 1e-5f);
    EXPECT_EQ(results.levelUps.size(), 1u);
}

TEST_F(UI_EndgameTest, LevelStepFollowsTheCurve) {
    struct LevelCase {
        const char* what;
        int level, preExp, currentExp;
        int finalLevel, expLeft;
        std::vector<int> levelUps;
    };
    // 1000 from level 1 pays 50, 107, 167, 229 and 293, leaving 154 at level 6. The need can be a
    // fraction but only its whole part is taken, which is why 108 at level 2 leaves 1 over.
    const LevelCase cases[] = {
        {"a loss at level 1 without kills", 1, 0, 0, 1, 0, {}},
        {"a win from 0 reaches exactly the need of 50", 1, 0, 50, 2, 0, {2}},
        {"107 stays below level 2's need of 107.18", 2, 0, 107, 2, 107, {}},
        {"108 leaves level 2; only 107 is consumed", 2, 0, 108, 3, 1, {3}},
        {"five levels at once", 1, 0, 1000, 6, 154, {6}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Results results;
        startPlayerAt(c.level, c.preExp, c.currentExp);
        results.panel->gameObject().setActive(true);
        engine.runFor(1.1f);
        EXPECT_EQ(results.levelUps, c.levelUps);
        EXPECT_EQ(stored(SaveKey::Level), c.finalLevel);
        EXPECT_EQ(stored(SaveKey::CurrentExp), c.expLeft);
        EXPECT_EQ(stored(SaveKey::PreExp), c.expLeft);

        // One slide more than the levels gained; the current level changes only after the last.
        const int slides = c.finalLevel - c.level + 1;
        // The last slide runs from slides to slides + 1 seconds after activation. With 1.1 s
        // already gone this stops at slides + 0.5, in its middle, and the next run ends half a
        // second past it: for one level gained, the checks fall at 2.5 s and 3.5 s, around the end
        // at 3 s.
        engine.runFor(static_cast<float>(slides) - 0.6f);
        EXPECT_EQ(results.panel->curLevel->text(), std::to_string(c.level));
        engine.runFor(1.0f);
        EXPECT_EQ(results.labels(), std::to_string(c.finalLevel) + "/" + std::to_string(c.finalLevel + 1));
    }
}

TEST_F(UI_EndgameTest, GoldIsCreditedOncePerActivationAndCountsUpAfterTheDelay) {
    Engine engine;
    Results results;
    startPlayerAt(1, 0, 0);
    store(SaveKey::Gold, 5);
    results.panel->SetGainGold(40);

    results.panel->gameObject().setActive(true);
    EXPECT_EQ(stored(SaveKey::Gold), 45);
    EXPECT_EQ(results.panel->topGoldText->text(), "45") << "the total is shown at once";
    engine.runFor(0.9f);
    EXPECT_EQ(results.panel->goldText->text(), "") << "the count-up waits for its delay";
    // 0.9 + 0.6 puts the clock at 1.5 s, midway through the count-up, where the label must be
    // strictly between nothing and the full gain.
    engine.runFor(0.6f);
    const int halfway = std::stoi(results.panel->goldText->text());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 40);
    engine.runFor(3.0f);
    EXPECT_EQ(results.panel->goldText->text(), "40");
    EXPECT_EQ(stored(SaveKey::Gold), 45);

    results.panel->gameObject().setActive(false);
    // The gain of 40 is still set on the panel, so reopening it takes the total from 45 to 85.
    results.panel->gameObject().setActive(true);
    EXPECT_EQ(stored(SaveKey::Gold), 85) << "every activation credits the reward again";
}

TEST_F(UI_EndgameTest, MissingPartsAndABadStoredLevelLoseNothing) {
    Engine engine;
    LogCapture log;
    store(SaveKey::Gold, 5);
    startPlayerAt(2, 10, 300);
    GameObject* object = GameObject::create("Bare results");
    object->setActive(false);
    UI_Endgame* bare = object->addComponent<UI_Endgame>();
    bare->SetGainGold(20);
    object->setActive(true);
    engine.runFor(3.0f);
    EXPECT_EQ(stored(SaveKey::Gold), 25) << "the reward is paid without labels to show it";
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "UI_Endgame: topGoldText and goldText must be set to show the gold "
                             "reward"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "UI_Endgame: curLevel, nextLevel and levelBar must be set to show the "
                             "experience"));
    // 300 from level 2: 107 to leave it, 167 to leave level 3, then 26 left short of 229.74.
    EXPECT_EQ(stored(SaveKey::Level), 4) << "the level-ups are applied without labels to show them";
    EXPECT_EQ(stored(SaveKey::CurrentExp), 26);

    // A level below 1 is repaired rather than blocking every result from now on.
    Results results;
    startPlayerAt(0, 0, 300);
    results.panel->gameObject().setActive(true);
    engine.runFor(3.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "The stored Level 0 is below 1; repaired it to 1 and kept the old row aside"));
    // 300 from level 1: 50, then 107, leaving 143 short of level 3's 167.42.
    EXPECT_EQ(stored(SaveKey::Level), 3);
    EXPECT_EQ(stored(SaveKey::CurrentExp), 143);
    EXPECT_EQ(results.levelUps, std::vector<int>{3});
}

// Stored values at the edges of their range, as a damaged or long-played store holds them: the
// result stays inside the int range and nothing of the reward silently disappears.
TEST_F(UI_EndgameTest, ResultsAtTheEdgesOfTheRangeStayInRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int gold, level, currentExp, gainGold, gainExp;
        // A storedLevel of -1 means that the level is not spelled out and only a lower bound is
        // checked; null labels skip the label check.
        int storedGold, storedLevel;
        const char* labels;
    };
    // Negative gold or experience counts as 0 before the gain is added: -5 with 74 gives 74, not
    // 69, and -100 with 50 reaches exactly the 50 that leaves level 1. At the top, gold stops at
    // the int maximum, and so does the next-level label.
    const Case cases[] = {
        {"nothing stored yet", 0, 1, 0, 10, 0, 10, 1, "1/2"},
        {"the highest gold", kMax, 1, 0, 74, 0, kMax, 1, "1/2"},
        {"negative gold", -5, 1, 0, 74, 0, 74, 1, "1/2"},
        {"the lowest gold", kMin, 1, 0, 74, 0, 74, 1, "1/2"},
        {"the highest level", 0, kMax, 0, 10, 50, 10, kMax, "2147483647/2147483647"},
        {"the lowest level", 0, kMin, 0, 10, 0, 10, 1, "1/2"},
        {"the highest experience plus a win", 0, 1, kMax, 10, 50, 10, -1, nullptr},
        {"negative experience", 0, 1, -100, 10, 50, 10, 2, "1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Results results;
        store(SaveKey::Gold, c.gold);
        startPlayerAt(c.level, 0, c.currentExp);
        results.panel->SetGainGold(c.gainGold);
        results.panel->SetGainExp(c.gainExp);
        results.panel->gameObject().setActive(true);
        if (c.labels != nullptr) {
            EXPECT_EQ(results.labels(), c.labels);
        }
        engine.runFor(1.1f);
        EXPECT_EQ(stored(SaveKey::Gold), c.storedGold);
        EXPECT_EQ(results.panel->topGoldText->text(), std::to_string(c.storedGold));
        const int level = stored(SaveKey::Level);
        const int exp = stored(SaveKey::CurrentExp);
        if (c.storedLevel > 0) {
            EXPECT_EQ(level, c.storedLevel);
        } else {
            EXPECT_GT(level, 1000) << "two billion experience is worth thousands of levels";
        }
        EXPECT_GE(exp, 0);
        // The leftover must be below the need of the stored level. CalcExp is given the level
        // being reached, and the highest int has no successor, so adding 1 there would overflow.
        EXPECT_LT(static_cast<float>(exp), ka::GameManager::CalcExp(level == kMax ? level : level + 1));
        EXPECT_EQ(stored(SaveKey::PreExp), exp);
        engine.runFor(1.0f);
    }
}

} // namespace
