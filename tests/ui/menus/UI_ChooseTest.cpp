/*
 * Checks buying, selecting and equipping on a weapon screen, together with what each step stores,
 * announces and reports. A test writes its starting values to the local database, calls build() to
 * get a live screen with its entries, and then calls the handlers on the entries and the screen
 * directly. Results are read from four places: the entries' flags and marks, the stored values,
 * the change events collected in `announced`, and the analytics events turned into text by
 * reports().
 */
#include "ui/menus/UI_Choose.h"

#include "MenuTestScene.h"
#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::UI_Choose;
using ka::UI_SkinItem;
using ka::WeaponName;

namespace {

// A weapon screen over a three-entry catalogue: the free stick, a sword for 100 gold and a mace for
// 150 gold from level 5.
class UI_ChooseTest : public ::testing::Test, protected menus_test::MenuTestScene {
protected:
    UI_ChooseTest() {
        GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
        ka::EventDispatcherExtension::RegisterListener(nullptr, ka::EventID::OnChangeWeapon, m_onChange);
    }
    ~UI_ChooseTest() override {
        // The listener captures this fixture while the dispatcher is reached through static calls.
        // Left registered, it could be called after the fixture is gone.
        ka::EventDispatcherExtension::RemoveListener(nullptr, ka::EventID::OnChangeWeapon, m_onChange);
    }

    // Wires the screen while its root is inactive and activates it last, so the list is made from
    // fields that are already set. The rows appear as children of List and are gathered into
    // `entries` in catalogue order: 0 is the stick, 1 the sword, 2 the mace. Tests that need a
    // certain level, owned weapon or equipped weapon store it before calling this. Gold may also
    // change afterwards.
    UI_Choose* build() {
        GameObject* root = panel("Weapons");
        root->setActive(false);
        GameObject* list = GameObject::create("List", &root->transform());
        list->addComponent<RectTransform>();
        GameObject* entry = GameObject::create("Entry", &root->transform());
        entry->addComponent<RectTransform>();
        UI_SkinItem* item = entry->addComponent<UI_SkinItem>();
        item->m_Default = mark(*entry, "Default");
        item->m_Equiped = mark(*entry, "Equiped");
        item->m_Selected = mark(*entry, "Selected");
        item->m_PriceObj = mark(*entry, "Price");
        item->m_LevelObj = mark(*entry, "Level");
        item->_selectScale = Vec3(1.1f);
        // The template is a sibling of the rows' parent, so it is never counted among the children
        // of List, and it stays inactive itself.
        entry->setActive(false);

        UI_Choose* screen = root->addComponent<UI_Choose>();
        screen->Type = UI_Choose::ChooseType::Weapon;
        screen->m_Parent = &list->transform();
        screen->m_Item = entry;
        screen->m_EquipButton = GameObject::create("Equip", &root->transform());
        screen->m_EquipedButton = GameObject::create("Equipped", &root->transform());
        auto catalogue = std::make_shared<ka::SkinItemInfo>();
        catalogue->Skins = {entryOf(WeaponName::Hockey, 0, 1), entryOf(WeaponName::Sword, 100, 1),
                            entryOf(WeaponName::Mace, 150, 5)};
        screen->Skins = catalogue;
        root->setActive(true);
        for (int i = 0; i < list->transform().childCount(); ++i) {
            entries.push_back(list->transform().child(i)->gameObject().getComponent<UI_SkinItem>());
        }
        return screen;
    }
    static ka::SkinBase entryOf(WeaponName weapon, int price, int level) {
        ka::SkinBase entry;
        entry.WeaponName = weapon;
        entry.Price = price;
        entry.LevelUnlock = level;
        return entry;
    }
    static GameObject* mark(GameObject& parent, const std::string& name) {
        return GameObject::create(name, &parent.transform());
    }
    static bool offersEquip(UI_Choose& screen) { return screen.m_EquipButton.get()->activeSelf(); }
    // Turns each weapon event into one string, its name followed by the first value of its first
    // parameter, for example "weapon_buyed Sword". Events with other names are skipped, and the
    // order of sending is kept.
    std::vector<std::string> reports() const {
        std::vector<std::string> found;
        for (const auto& event : events()) {
            const std::string name = event["event"];
            if (name.starts_with("weapon_")) {
                found.push_back(name + " " + event["params"][0][0].get<std::string>());
            }
        }
        return found;
    }

    std::vector<UI_SkinItem*> entries;
    std::vector<int> announced;

private:
    // The payload is an integer, in these tests the same number that is stored under
    // WeaponEquiped.
    ka::EventListener m_onChange{
        [this](Component*, const ka::EventPayload& payload) { announced.push_back(payload.asInt()); }};
};

TEST_F(UI_ChooseTest, TheFirstBuildEquipsAndOwnsTheDefault) {
    UI_Choose* screen = build();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0]->IsEquiped);
    EXPECT_FALSE(entries[1]->IsEquiped);
    EXPECT_TRUE(entries[0]->m_Equiped.get()->activeSelf());
    EXPECT_FALSE(entries[0]->m_PriceObj.get()->activeSelf()) << "owned: no price";
    EXPECT_TRUE(entries[1]->m_PriceObj.get()->activeSelf());
    EXPECT_TRUE(entries[2]->isLock) << "level 5 entry at level 1";
    EXPECT_TRUE(entries[2]->m_LevelObj.get()->activeSelf());
    // The fallback of -1 tells a missing key from a stored 0, which is the stick's own number.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponEquiped", -1), 0);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponBuyedHockey", -1), 1);
    EXPECT_EQ(announced, std::vector<int>{0});
    EXPECT_EQ(reports(), std::vector<std::string>{"weapon_equiped Hockey"});
    EXPECT_FALSE(offersEquip(*screen));
}

TEST_F(UI_ChooseTest, BuyingPaysStoresTogetherAndSelectsTheBoughtEntry) {
    ka::LocalDatabase::SaveGold(99);
    UI_Choose* screen = build();
    // The purchase is refused as a whole: neither the gold nor the bought flag changes.
    entries[1]->OnBuy();
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 99) << "one gold short";
    EXPECT_FALSE(entries[1]->isBuy);

    ka::LocalDatabase::SaveGold(100);
    entries[2]->OnChoose(); // the locked mace is selected when the sword is bought
    entries[1]->OnBuy();
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold", -1), 0);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponBuyedSword", -1), 1);
    EXPECT_TRUE(entries[1]->isBuy);
    EXPECT_FALSE(entries[1]->m_PriceObj.get()->activeSelf());
    EXPECT_EQ(screen->CurrentChoose.get(), entries[1]) << "the Equip button acts on what was bought";
    EXPECT_FALSE(entries[2]->IsSelected);
    EXPECT_TRUE(offersEquip(*screen));

    // This acts on CurrentChoose, which the purchase moved from the mace to the sword. Buying
    // alone equips nothing, so the stored number, the second announcement and the last report all
    // come from this call.
    screen->OnEquiped();
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponEquiped", -1), 1);
    EXPECT_TRUE(entries[1]->IsEquiped);
    EXPECT_FALSE(entries[0]->IsEquiped) << "the stick is shown as no longer equipped";
    EXPECT_FALSE(entries[0]->m_Equiped.get()->activeSelf());
    EXPECT_EQ(announced, (std::vector<int>{0, 1}));
    EXPECT_EQ(reports(), (std::vector<std::string>{"weapon_equiped Hockey", "weapon_buyed Sword",
                                                   "weapon_equiped Sword"}));

    entries[1]->OnBuy();
    EXPECT_EQ(reports().size(), 3u) << "an owned entry is not bought twice";
}

TEST_F(UI_ChooseTest, TheEquipButtonRefusesWhatIsNotBoughtOrIsLocked) {
    ka::LocalDatabase::Save("WeaponBuyedMace", true);
    UI_Choose* screen = build();
    entries[2]->OnChoose(); // bought, but locked below level 5
    EXPECT_FALSE(offersEquip(*screen));
    // Called although the button is not offered: the refusal lies in OnEquiped itself and does not
    // depend on the button being hidden. The mace fails on its level, 1 against 5, and the sword
    // below fails because it is not owned.
    screen->OnEquiped();
    entries[1]->OnChoose(); // unlocked, not bought
    EXPECT_FALSE(offersEquip(*screen));
    screen->OnEquiped();
    // Still the 0 stored by the first build, with that build's single announcement. Neither
    // refused call left a trace.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponEquiped", -1), 0);
    EXPECT_EQ(announced, std::vector<int>{0});
}

TEST_F(UI_ChooseTest, TheLevelUnlocksAndTheStoredChoiceIsEquipped) {
    // The level equals the mace's unlock level exactly, so this also fixes the bound as inclusive:
    // 5 against 5 is unlocked.
    ka::LocalDatabase::Save("Level", 5);
    ka::LocalDatabase::Save("WeaponEquiped", 2);
    ka::LocalDatabase::Save("WeaponBuyedMace", true);
    UI_Choose* screen = build();
    EXPECT_FALSE(entries[2]->isLock);
    EXPECT_TRUE(entries[2]->IsEquiped);
    EXPECT_FALSE(entries[0]->IsEquiped);
    EXPECT_EQ(ka::LocalDatabase::LoadInt("WeaponBuyedHockey", -1), -1) << "a stored choice stores no default";
    EXPECT_EQ(announced, std::vector<int>{2});
    // A price of 0 does not make an entry owned. The stick's bought flag is written when the first
    // build falls back to it as the default, and the stored choice of 2 skipped that step.
    entries[0]->OnChoose();
    EXPECT_FALSE(offersEquip(*screen)) << "the stick was never bought in this store";
}

} // namespace
