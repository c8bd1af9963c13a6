/*
 * Checks that the settings panel agrees with the store and the mixers, both when it opens and when
 * the player moves a control. The fixture wires a panel by hand and opens it; from then on a
 * slider or toggle change has to reach the sprite, the mixer volume and the stored value together.
 * A second test opens the panel over a store that cannot be opened. The last test is separate and
 * covers which addresses the browser helper accepts.
 */
#include "template/SettingContrroller.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempDataFolder.h"
#include "platform/window/SystemBrowser.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using engine::AudioGroup;
using engine::AudioSystem;
using namespace ka::kit;

namespace {

class SettingContrrollerTest : public testing::Test {
protected:
    // The mixer volumes are static and outlast the fixture, so they are put back to full; the test
    // without a store expects Sound at 1.0 without setting it.
    ~SettingContrrollerTest() override {
        AudioSystem::setGroupVolume(AudioGroup::Music, 1.0f);
        AudioSystem::setGroupVolume(AudioGroup::Sound, 1.0f);
    }

    SettingContrroller& settings() {
        engine::GameObject* object = engine::GameObject::create("Settings");
        // The panel stays inactive until its controls are wired, so that nothing in it is enabled
        // with null sliders. Activating it and running a frame is what opening the settings means
        // in these tests.
        object->setActive(false);
        auto* made = object->addComponent<SettingContrroller>();
        made->slide_Music =
            engine::GameObject::create("Music", &object->transform())->addComponent<engine::Slider>();
        made->slide_Sound =
            engine::GameObject::create("Sound", &object->transform())->addComponent<engine::Slider>();
        engine::GameObject* toggle = engine::GameObject::create("Vibration", &object->transform());
        made->tog_Vibration = toggle->addComponent<ka::ToggleCustom1>();
        // Only the music side gets an image and sprites; the sound side works with its image left
        // unset.
        made->img_Music = object->addComponent<engine::Image>();
        made->music_On = on;
        made->music_Off = off;
        object->setActive(true);
        engine.runFrames(1);
        return *made;
    }

    testing_support::TempDataFolder folder;
    engine::Engine engine;
    std::shared_ptr<engine::Sprite> on = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> off = std::make_shared<engine::Sprite>();
};

TEST_F(SettingContrrollerTest, TheSlidersShowTheStoredVolumesAndSetTheMixers) {
    // Stored before the panel opens, and different from the first run's 0.5, so 0.25 on the slider
    // can only have come from the store.
    SaveData::Instance()->SaveDataWithKey(SaveDataKey::Music_Volume, 0.25f);
    SettingContrroller& panel = settings();
    EXPECT_FLOAT_EQ(panel.slide_Music->value(), 0.25f);
    EXPECT_FLOAT_EQ(panel.slide_Sound->value(), 0.5f) << "the first run's volume";
    EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Music), 0.25f);
    EXPECT_TRUE(panel.tog_Vibration->isOn);

    // Setting the slider's value takes the same path as a player's drag: its listener changes the
    // sprite, the mixer and the store.
    panel.slide_Music->setValue(0.0f);
    EXPECT_EQ(panel.img_Music->sprite, off);
    EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Music), 0.0f);
    EXPECT_FLOAT_EQ(SaveData::Instance()->GetFloatData(SaveDataKey::Music_Volume), 0.0f);
    panel.slide_Music->setValue(3.0f);
    EXPECT_FLOAT_EQ(SaveData::Instance()->GetFloatData(SaveDataKey::Music_Volume), 1.0f) << "clamped";
    EXPECT_EQ(panel.img_Music->sprite, on);
    // Called directly, past the slider. NaN fails every comparison, so an ordinary clamp could let
    // it through; here it has to be stored as 0.
    panel.ChangeSoundVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(SaveData::Instance()->GetFloatData(SaveDataKey::Sound_Volume), 0.0f);

    // The toggle was on, so one click turns it off and the store receives the text "0".
    panel.tog_Vibration->OnClick();
    EXPECT_FALSE(SaveData::Instance()->GetBoolData(SaveDataKey::Vibration_OnOff));
    EXPECT_EQ(SaveData::Instance()->GetStringData(SaveDataKey::Vibration_OnOff), "0");
}

// A store that could not be opened reads 0 for the volumes and false for the vibration; opening
// the settings then keeps the game's volumes and shows the first run's vibration.
TEST_F(SettingContrrollerTest, AStoreThatCannotBeOpenedLeavesTheVolumesAsTheyAre) {
    // The data folder is to lie below a plain file, which makes it impossible to create. The old
    // store is closed first, so the next access opens at the new path and fails.
    std::ofstream(folder.path() / "plain-file") << "x";
    engine::SettingsStore::close();
    engine::DataFolder::setPath(folder.path() / "plain-file" / "data");
    ASSERT_EQ(engine::SettingsStore::instance().mode(), engine::SettingsStoreMode::Unavailable);
    // 0.8 differs from the first run's 0.5, from the 0 of a failed read and from full volume, so a
    // slider at 0.8 must have taken its value from the mixer.
    AudioSystem::setGroupVolume(AudioGroup::Music, 0.8f);

    SettingContrroller& panel = settings();
    EXPECT_FLOAT_EQ(panel.slide_Music->value(), 0.8f);
    EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Music), 0.8f);
    EXPECT_FLOAT_EQ(AudioSystem::groupVolume(AudioGroup::Sound), 1.0f);
    EXPECT_TRUE(panel.tog_Vibration->isOn);
}

TEST(SystemBrowserTest, OnlyWebAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://knockabout.invalid/privacy", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///x", false},
        {"https://a.b/x y", false},
        {"https://a.b/\n;rm -rf /", false},
        {"ftp://example.com", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(engine::SystemBrowser::isWebAddress(url), allowed) << url;
    }
}

} // namespace
