/*
 * Checks a settings switch that keeps its state in the local database under Music or Sound. Waking
 * takes over the stored state, or stores "on" when there is none, and a tap then flips the state,
 * stores it and reports it. The fixture listens to the music notifications for its whole life and
 * collects them in `heard`, while settingReports() reads the analytics side. Waking a music switch
 * notifies the subscribers but sends no report, so the two lists can differ.
 */
#include "ui/menus/UI_Toggle.h"

#include "MenuTestScene.h"
#include "analytics/AnalyticsSetup.h"
#include "core/LocalDatabase.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::SaveKey;

namespace {

// A sound or music switch as the settings hold it: a button whose face shows ON or OFF.
class UI_ToggleTest : public ::testing::Test, protected menus_test::MenuTestScene {
protected:
    UI_ToggleTest() {
        GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
        m_subscription = ka::LocalDatabase::onMusicUpdate.subscribe([this](bool on) { heard.push_back(on); });
    }
    // The subscriber list is static and the callback captures this fixture, so it must be removed
    // before the fixture is gone.
    ~UI_ToggleTest() override { ka::LocalDatabase::onMusicUpdate.unsubscribe(m_subscription); }

    // Built inactive and woken once configured, as the scenes do.
    ka::UI_Toggle* toggle(SaveKey key) {
        Button* face = button("Switch", canvas->transform(), {100.0f, 100.0f});
        GameObject& object = face->gameObject();
        // The stored state is read when the object wakes, under the key set below. Were it active
        // already, the component could wake before its key and its two lists are filled in.
        object.setActive(false);
        on = GameObject::create("On", &object.transform());
        off = GameObject::create("Off", &object.transform());
        ka::UI_Toggle* made = object.addComponent<ka::UI_Toggle>();
        made->SaveKey = key;
        // Defaults are the objects shown while the switch is on, Targets those shown while it is
        // off.
        made->Defaults = {on};
        made->Targets = {off};
        face->onClick.addListener(static_cast<ka::UI_Swap&>(*made), &ka::UI_Swap::OnSwap);
        object.setActive(true);
        return made;
    }
    // Joins the event's name with its first parameter, for example "Music_setting enable=False".
    // The value is sent as text, not as a boolean.
    std::vector<std::string> settingReports() const {
        std::vector<std::string> reports;
        for (const auto& event : events()) {
            if (event["event"] == "Music_setting" || event["event"] == "Sound_setting") {
                reports.push_back(event["event"].get<std::string>() + " " +
                                  event["params"][0][0].get<std::string>() + "=" +
                                  event["params"][0][1].get<std::string>());
            }
        }
        return reports;
    }

    GameObject* on = nullptr;
    GameObject* off = nullptr;
    std::vector<bool> heard;

private:
    ka::SubscriberList<bool>::Id m_subscription = 0;
};

TEST_F(UI_ToggleTest, ANewMusicSwitchIsOnStoresItAndReportsNothing) {
    ka::UI_Toggle* music = toggle(SaveKey::Music);
    EXPECT_TRUE(music->IsDefault);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The fallback of -1 would show a missing key, so 1 proves that waking wrote the value.
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Music", -1), 1) << "stored when created";
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(settingReports().empty()) << "taking the stored state is no change of the player's";
}

TEST_F(UI_ToggleTest, EveryTapStoresNotifiesAndReportsTheNewState) {
    ka::UI_Toggle* music = toggle(SaveKey::Music);
    // Waking has already put one true into the list. Cleared, it holds only what the taps cause.
    heard.clear();
    ASSERT_TRUE(tap(*music));
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Music", -1), 0);
    EXPECT_EQ(heard, std::vector<bool>{false});
    ASSERT_TRUE(tap(*music));
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Music", -1), 1);
    EXPECT_EQ(settingReports(),
              (std::vector<std::string>{"Music_setting enable=False", "Music_setting enable=True"}));
}

TEST_F(UI_ToggleTest, TheSoundSwitchShowsTheStoredState) {
    // Stored before the switch is made, because waking takes its state from here: 0 means off, so
    // the OFF face is shown first and the tap below turns the sound on.
    ka::LocalDatabase::Save("Sound", 0);
    ka::UI_Toggle* sound = toggle(SaveKey::Sound);
    EXPECT_FALSE(sound->IsDefault);
    EXPECT_TRUE(off->activeSelf());
    ASSERT_TRUE(tap(*sound));
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Sound", -1), 1);
    EXPECT_TRUE(heard.empty()) << "the music subscribers hear nothing of sound";
    EXPECT_EQ(settingReports(), std::vector<std::string>{"Sound_setting enable=True"});
}

} // namespace
