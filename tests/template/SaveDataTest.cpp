/*
 * Checks the saved game: first-run values, the single instance, and typed access to money, levels
 * and skins. Each test starts a SaveData component over an empty temporary store, changes it
 * through its setters, and reads back both the typed value and the stored text. Comparing the text
 * matters because later runs have to read the same format.
 */
#include "template/SaveData.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempDataFolder.h"
#include "template/SaveDataKey.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using engine::SettingsStore;
using ka::SkinName;
using ka::kit::Level;
using ka::kit::Money;
using ka::kit::MoneyType;
using ka::kit::SaveData;
using ka::kit::SaveDataKey;
using ka::kit::Skin;

namespace {

class SaveDataTest : public testing::Test {
protected:
    // Each call makes a new object. A test that calls it twice must destroy the first object and
    // run a frame, unless it means to create a duplicate.
    SaveData& start() { return *engine::GameObject::create("SaveData")->addComponent<SaveData>(); }

    testing_support::TempDataFolder folder;
    engine::Engine engine;
};

TEST_F(SaveDataTest, TheFirstRunStoresItsValuesOnce) {
    SaveData& data = start();
    EXPECT_FLOAT_EQ(data.GetFloatData(SaveDataKey::Music_Volume), 0.5f);
    EXPECT_FLOAT_EQ(data.GetFloatData(SaveDataKey::Sound_Volume), 0.5f);
    EXPECT_TRUE(data.GetBoolData(SaveDataKey::Vibration_OnOff));
    EXPECT_EQ(data.GetStringData(SaveDataKey::Vibration_OnOff), "1");
    EXPECT_EQ(data.GetStringData(SaveDataKey::Level_Current), "") << "levels are not made on the first run";

    // Both values differ from the first-run ones, so a second start that wrote its defaults again
    // would show up as 0.5 and true.
    data.SaveDataWithKey(SaveDataKey::Music_Volume, 0.2f);
    data.SaveDataWithKey(SaveDataKey::Vibration_OnOff, false);
    engine::GameObject::destroy(&data.gameObject());
    // The frame completes the destruction; without it the next component would be a second copy
    // and give way to the old one.
    engine.runFrames(1);
    SaveData& next = start();
    EXPECT_FLOAT_EQ(next.GetFloatData(SaveDataKey::Music_Volume), 0.2f)
        << "the next start keeps the player's";
    EXPECT_FALSE(next.GetBoolData(SaveDataKey::Vibration_OnOff));
}

TEST_F(SaveDataTest, OneInstanceSurvivesSceneLoads) {
    SaveData& data = start();
    EXPECT_EQ(SaveData::Instance(), &data);
    // The Ref can be compared with null after its object is destroyed, where a plain pointer would
    // dangle.
    const engine::Ref<SaveData> copy(&start());
    engine.runFrames(1);
    EXPECT_EQ(SaveData::Instance(), &data);
    EXPECT_TRUE(copy == nullptr) << "a second copy gives way";
}

TEST_F(SaveDataTest, BooleansAreTrueOnlyForTheTextOne) {
    SaveData& data = start();
    // The comparison is with the text and not with a number, so "01" is false although it equals
    // one.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"0", false}, {"true", false}, {"", false}, {"01", false}};
    for (const auto& [text, value] : cases) {
        data.SaveDataWithKey("Flag", text);
        EXPECT_EQ(data.GetBoolData("Flag"), value) << text;
    }
    EXPECT_FALSE(data.GetBoolData("Absent"));
}

TEST_F(SaveDataTest, MoneyStaysBetweenZeroAndTheTop) {
    SaveData& data = start();
    std::vector<Money> raised;
    data.evt_UpdateMoney.addListener([&raised](Money money) { raised.push_back(money); });

    data.SetMoney(30, MoneyType::Gold);
    // SetMoney adds a signed amount. 30 minus 50 stops at 0 and the shortfall is not remembered,
    // so the next 50 gives 50 and not 30.
    data.SetMoney(-50, MoneyType::Gold);
    EXPECT_EQ(data.GetMoney(), (Money{0, 0}));
    data.SetMoney(50, MoneyType::Gold);
    data.SetMoney(7, MoneyType::Diamond);
    EXPECT_EQ(data.GetIntData(SaveDataKey::Gold_Total), 50);
    EXPECT_EQ(data.GetIntData(SaveDataKey::Diamond_Total), 7);
    // One event for each call, carrying both amounts, even for the call that was cut off at zero.
    EXPECT_EQ(raised, (std::vector<Money>{{30, 0}, {0, 0}, {50, 0}, {50, 7}}));

    const int top = std::numeric_limits<int>::max();
    // The balance is 50 here, so a plain int sum would overflow. The lowest int added to 7
    // diamonds tests the other end, which stops at 0.
    data.SetMoney(top, MoneyType::Gold);
    EXPECT_EQ(data.GetMoney().Gold, top) << "a sum past the top stops there";
    data.SetMoney(top, MoneyType::Gold);
    EXPECT_EQ(data._Gold, top);
    data.SetMoney(std::numeric_limits<int>::min(), MoneyType::Diamond);
    EXPECT_EQ(data.GetMoney().Diamond, 0);
}

TEST_F(SaveDataTest, LevelsAndSkinsGoThroughTheStore) {
    SaveData& data = start();
    data.InitLv(3);
    EXPECT_EQ(data.GetStringData(SaveDataKey::Level_Current), "1,0,0,1|2,0,0,0|3,0,0,0|");
    data.SetLevel(1, 2);
    EXPECT_EQ(data.GetStringData(SaveDataKey::Level_Current), "1,2,1,0|2,0,0,1|3,0,0,0|");
    // A replay with one star keeps the two already earned, and the focus stays on level 2.
    data.SetLevel(1, 1);
    EXPECT_EQ(data.GetLevel(), (std::vector<Level>{{1, 2, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 0}}));
    // The _lv field has to hold the same text as the store after each change.
    EXPECT_EQ(data._lv, "1,2,1,0|2,0,0,1|3,0,0,0|");

    // The list starts empty, so each update appends a record, in the order of the calls.
    data.UpdateSkin(SkinName::Hitman, true, true);
    data.UpdateSkin(SkinName::Hockey, true, false);
    EXPECT_EQ(data.GetStringData(SaveDataKey::Skins), "Hitman,1,1|Hockey,1,0|");
    EXPECT_EQ(data.GetSkin(),
              (std::vector<Skin>{{SkinName::Hitman, true, true}, {SkinName::Hockey, true, false}}));
}

} // namespace
