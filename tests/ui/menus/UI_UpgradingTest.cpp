/*
 * Drives the upgrade panel through a menu scene and the local store, and checks that buying a step
 * moves gold, level, labels, covers and analytics together. Scene tests seed gold and levels
 * first, then call open(), then press a button or call the panel's handler, and read the outcome
 * back from the store, the labels and the recorded events. The price formula is checked on its
 * own, without a scene.
 */
#include "ui/menus/UI_Upgrading.h"

#include "MenuTestScene.h"
#include "analytics/AnalyticsSetup.h"
#include "core/LocalDatabase.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace engine;

namespace {

// The upgrade panel with its two steps side by side: labels, covers and buttons.
class UI_UpgradingTest : public ::testing::Test, protected menus_test::MenuTestScene {
protected:
    UI_UpgradingTest() { GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>(); }

    // Built inactive and opened once wired, as the lobby does.
    ka::UI_Upgrading* open() {
        GameObject* root = panel("Upgrades");
        root->setActive(false);
        ka::UI_Upgrading* made = root->addComponent<ka::UI_Upgrading>();
        made->AtkLevelText = label(*root, "AtkLevel");
        made->AtkGoldText = label(*root, "AtkGold");
        made->AttackBgDisable = GameObject::create("AtkCover", &root->transform());
        made->AtkUpButton = atk = button("AtkUp", root->transform(), {100.0f, 100.0f});
        made->HpLevelText = label(*root, "HpLevel");
        made->HpGoldText = label(*root, "HpGold");
        made->HpBgDisable = GameObject::create("HpCover", &root->transform());
        made->HpUpButton = hp = button("HpUp", root->transform(), {400.0f, 100.0f});
        // Activation comes last so the panel wakes with its references set; wire a newly added
        // panel field above this line.
        root->setActive(true);
        return made;
    }
    static Text* label(GameObject& parent, const std::string& name) {
        GameObject* object = GameObject::create(name, &parent.transform());
        object->addComponent<RectTransform>();
        return object->addComponent<Text>();
    }
    static std::string shown(const Ref<Text>& text) { return text.get()->text(); }
    std::vector<std::string> upgradeReports() const {
        std::vector<std::string> reports;
        for (const auto& event : events()) {
            const std::string name = event["event"];
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // drops unrelated events.
            if (name.rfind("upgrading_", 0) == 0) {
                // Only the first parameter is kept, as name and JSON value: a numeric level 2
                // gives "upgrading_atk level=2", while a string value would show its quotes.
                reports.push_back(name + " " + event["params"][0][0].get<std::string>() + "=" +
                                  event["params"][0][1].dump());
            }
        }
        return reports;
    }

    // Both stay null until open() fills them, so a test must open the panel before tapping.
    Button* atk = nullptr;
    Button* hp = nullptr;
};

// The first step costs BaseCoin whatever the step; the price step is tuned for the balance of the
// upgrades against the bots (thirty-five a level).
TEST(UI_UpgradingCost, RisesByTheStepFromTheBasePrice) {
    // The argument is the level being bought, not the one owned: level 4 costs 100 + 2 * 35 = 170
    // and level 11 costs 100 + 9 * 35 = 415. The last pair requires the price to stop at INT32_MAX
    // instead of overflowing.
    const std::pair<int, int> cases[] = {{2, 100}, {3, 135}, {4, 170}, {11, 415}, {INT32_MAX, INT32_MAX}};
    for (const auto& [level, cost] : cases) {
        EXPECT_EQ(ka::UI_Upgrading::CalcCoinNeed(level), cost) << level;
    }
}

TEST_F(UI_UpgradingTest, AFreshStoreShowsLevelOneAndCoversBothSteps) {
    ka::UI_Upgrading* panel = open();
    EXPECT_EQ(shown(panel->AtkLevelText), "1");
    EXPECT_EQ(shown(panel->HpLevelText), "1");
    EXPECT_EQ(shown(panel->AtkGoldText), "100");
    EXPECT_EQ(shown(panel->HpGoldText), "100");
    EXPECT_TRUE(panel->AttackBgDisable.get()->activeSelf());
    EXPECT_TRUE(panel->HpBgDisable.get()->activeSelf());
    EXPECT_FALSE(tap(*atk));
    EXPECT_FALSE(tap(*hp));
    // The -1 is the fallback for a missing key, so it tells "never stored" apart from the level 1
    // the panel shows.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("AtkUpLevel", -1), -1) << "nothing bought, nothing stored";
}

TEST_F(UI_UpgradingTest, BuyingAttackPaysStoresCountsUpAndReports) {
    // One coin over the price of 100 leaves 1, too little for either next step, so both covers
    // must come on after a single purchase.
    ka::LocalDatabase::SaveGold(101);
    ka::UI_Upgrading* panel = open();
    EXPECT_FALSE(panel->AttackBgDisable.get()->activeSelf());
    ASSERT_TRUE(tap(*atk));
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 1);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("AtkUpLevel", -1), 2);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("HpUpLevel", -1), -1) << "health untouched";
    EXPECT_EQ(shown(panel->AtkLevelText), "2");
    EXPECT_EQ(shown(panel->HpLevelText), "1");
    EXPECT_EQ(shown(panel->HpGoldText), "100");
    EXPECT_TRUE(panel->AttackBgDisable.get()->activeSelf());
    EXPECT_TRUE(panel->HpBgDisable.get()->activeSelf());
    EXPECT_FALSE(atk->interactable);
    EXPECT_FALSE(hp->interactable);

    // The cost label counts from the price paid to the next price in half a second.
    engine.runFrames(15);
    // The bounds are strict but loose, so the test doesn't depend on the exact value at frame 15,
    // only on the count being under way.
    const int halfway = std::stoi(shown(panel->AtkGoldText));
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 135);
    engine.runFrames(30);
    EXPECT_EQ(shown(panel->AtkGoldText), "135");
    EXPECT_EQ(upgradeReports(), std::vector<std::string>{"upgrading_atk level=2"});
}

TEST_F(UI_UpgradingTest, ExactlyThePriceBuysTheStep) {
    // Gold equal to the price must be enough, which pins the comparison at its boundary and leaves
    // 0.
    ka::LocalDatabase::SaveGold(100);
    ka::LocalDatabase::Save("HpUpLevel", 1);
    ka::UI_Upgrading* panel = open();
    EXPECT_TRUE(hp->interactable);
    ASSERT_TRUE(tap(*hp));
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 0);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("HpUpLevel", -1), 2);
    EXPECT_EQ(shown(panel->AtkLevelText), "1") << "attack untouched";
    EXPECT_EQ(shown(panel->AtkGoldText), "100");
    EXPECT_EQ(upgradeReports(), std::vector<std::string>{"upgrading_hp level=2"});
}

TEST_F(UI_UpgradingTest, APressThatArrivesWithTooLittleGoldChangesNothing) {
    // Owning level 2 makes the next price 135, so 119 is 16 short although it would cover the base
    // price.
    ka::LocalDatabase::SaveGold(119);
    ka::LocalDatabase::Save("AtkUpLevel", 2);
    ka::UI_Upgrading* panel = open();
    // Calling the handler directly bypasses the button, so the handler's own gold check is what
    // gets tested.
    panel->UpgradingAttack();
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 119);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("AtkUpLevel", -1), 2);
    EXPECT_TRUE(upgradeReports().empty());
}

TEST_F(UI_UpgradingTest, TheLevelAndItsPriceAreStoredTogether) {
    // Gold has to be saved before the trigger exists, since the trigger would refuse this write
    // too.
    ka::LocalDatabase::SaveGold(300);
    ka::UI_Upgrading* panel = open();
    // The store refuses the gold (written after the level): neither may stay.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "settings.db").c_str(), &db), SQLITE_OK);
    // The trigger lives in the database file, so it also acts on the store's own connection. ABORT
    // undoes only the failing statement, so a level written earlier disappears only if the whole
    // purchase is rolled back.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse_gold BEFORE INSERT ON prefs WHEN NEW.key = 'Gold' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    panel->UpgradingAttack();
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 300);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("AtkUpLevel", -1), -1);
    EXPECT_TRUE(upgradeReports().empty());
}

} // namespace
