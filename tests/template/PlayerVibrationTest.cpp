/*
 * Checks when the player's device rumbles, using a recording device in place of a real one. Hits
 * and deaths enter through the match's referee side, the match raises its events, and
 * PlayerVibration turns them into rumble calls if the stored switch allows it. The tests vary one
 * link of that chain at a time: the switch, the component, the device and the store. The device is
 * shared by the whole process, so it has to be unset before the recorder goes away.
 */
#include "template/PlayerVibration.h"

#include "fighter/MatchReferee.h"
#include "match/GameManager.h"
#include "platform/input/Vibration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempDataFolder.h"
#include "template/SaveData.h"
#include "template/SaveDataKey.h"
#include "template/SettingContrroller.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace ka::kit;

namespace {

// Records what the game asks of the device.
class RecordingDevice final : public engine::VibrationDevice {
public:
    struct Call {
        float strength;
        float seconds;
    };
    void rumble(float strength, float seconds) override { calls.push_back({strength, seconds}); }
    std::vector<Call> calls;
};

class PlayerVibrationTest : public testing::Test {
protected:
    // The body runs after the members below are built, so the engine and the device already exist.
    // The frame at the end lets both components start before a test reports its first hit.
    PlayerVibrationTest() {
        engine::Vibration::setDevice(&device);
        engine::GameObject* object = engine::GameObject::create("GameManager");
        manager = object->addComponent<ka::GameManager>();
        vibration = object->addComponent<PlayerVibration>();
        engine.runFrames(1);
    }
    // The engine holds a plain pointer to a member of this fixture, so it is cleared here, before
    // the members are destroyed.
    ~PlayerVibrationTest() override { engine::Vibration::setDevice(nullptr); }

    // What a weapon hit and a death tell the match, through the side the fighters see.
    ka::MatchReferee& referee() { return *manager; }

    testing_support::TempDataFolder folder;
    engine::Engine engine;
    RecordingDevice device;
    ka::GameManager* manager = nullptr;
    PlayerVibration* vibration = nullptr;
};

TEST_F(PlayerVibrationTest, WithTheSwitchOnHitsAndTheDeathRumble) {
    // If the switch were off, every count below would be zero for the wrong reason, so the test
    // stops here.
    ASSERT_TRUE(SaveData::Instance()->GetBoolData(SaveDataKey::Vibration_OnOff)) << "on from the first run";

    referee().CountPlayerIsHit();
    referee().CountPlayerIsHit();
    // The killing hit as the hit rule tells it: the death it causes, then the hit.
    referee().PlayerDeath(ka::DeathCause::Damage);
    referee().CountPlayerIsHit();
    // Hits on the body afterwards.
    referee().CountPlayerIsHit();

    // Five reports give three calls: hit, hit, death. The two hits after the death stay silent,
    // while t_PlayerIsHit still rises to 4 because the match counts them whether or not anything
    // rumbles.
    ASSERT_EQ(device.calls.size(), 3u) << "two hits and the death; nothing cuts the death's rumble short";
    EXPECT_FLOAT_EQ(device.calls[0].strength, vibration->hitStrength);
    EXPECT_FLOAT_EQ(device.calls[0].seconds, vibration->hitSeconds);
    EXPECT_FLOAT_EQ(device.calls[2].strength, vibration->deathStrength);
    EXPECT_FLOAT_EQ(device.calls[2].seconds, vibration->deathSeconds);
    // Strength times seconds serves as the measure of how much is felt, so either value may be
    // tuned as long as the product for a death stays larger.
    EXPECT_GT(vibration->deathStrength * vibration->deathSeconds,
              vibration->hitStrength * vibration->hitSeconds)
        << "a death is felt more than a hit";
    EXPECT_EQ(manager->t_PlayerIsHit, 4) << "the hit statistics count every hit";
}

TEST_F(PlayerVibrationTest, TheSwitchTurnedOffInTheSettingsMeansNoCallAtAll) {
    engine::GameObject* panel = engine::GameObject::create("Settings");
    // No toggle is wired to this panel; the test calls ChangeVibration directly, as only the
    // stored switch matters here.
    SettingContrroller* settings = panel->addComponent<SettingContrroller>();
    engine.runFrames(1);

    settings->ChangeVibration(false);
    referee().CountPlayerIsHit();
    EXPECT_TRUE(device.calls.empty());

    settings->ChangeVibration(true);
    referee().CountPlayerIsHit();
    EXPECT_EQ(device.calls.size(), 1u) << "the switch is read at each hit";

    // The count stays at 1, which shows that deaths obey the switch as well as hits.
    settings->ChangeVibration(false);
    referee().PlayerDeath(ka::DeathCause::KillZone);
    EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(PlayerVibrationTest, NothingFollowsADisabledComponentOrAMachineWithoutADevice) {
    vibration->setEnabled(false);
    referee().CountPlayerIsHit();
    EXPECT_TRUE(device.calls.empty());

    // Enabling the component first means that the silence below comes from the missing device and
    // not from the component. The calls must also get through a null device without failing.
    vibration->setEnabled(true);
    engine::Vibration::setDevice(nullptr);
    referee().CountPlayerIsHit();
    referee().PlayerDeath(ka::DeathCause::Damage);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(PlayerVibrationTest, AComponentDestroyedBeforeItsMatchLeavesNoListenerBehind) {
    engine::GameObject::destroy(vibration);
    // The removal is completed by a frame, so the listener counts are read only after one has run.
    engine.runFrames(1);
    referee().CountPlayerIsHit();
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(manager->PlayerIsHit.size(), 0u);
    EXPECT_EQ(manager->PlayerDied.size(), 0u);
}

// A store that cannot be opened (another copy holds it, its folder cannot be made) reads the
// defaults: the settings show the first run's vibration, on, and the hits are felt.
TEST(PlayerVibrationUnavailableStoreTest, TheSwitchTheSettingsShowOnIsOnForTheHits) {
    testing_support::TempDataFolder folder;
    // A plain file stands where a parent folder would be needed, so the data folder below it
    // cannot be created and the store cannot open.
    std::ofstream(folder.path() / "plain-file") << "x";
    // The open store is closed before the path changes, so that the next use opens one at the new
    // path.
    engine::SettingsStore::close();
    engine::DataFolder::setPath(folder.path() / "plain-file" / "data");
    engine::Engine engine;
    ASSERT_EQ(engine::SettingsStore::instance().mode(), engine::SettingsStoreMode::Unavailable);
    RecordingDevice device;
    engine::Vibration::setDevice(&device);
    engine::GameObject* object = engine::GameObject::create("GameManager");
    ka::GameManager* manager = object->addComponent<ka::GameManager>();
    object->addComponent<PlayerVibration>();
    engine::GameObject* panel = engine::GameObject::create("Settings");
    SettingContrroller* settings = panel->addComponent<SettingContrroller>();
    // The toggle is wired before the first frame, in which the panel copies the switch into it.
    settings->tog_Vibration =
        engine::GameObject::create("Vibration", &panel->transform())->addComponent<ka::ToggleCustom1>();
    engine.runFrames(1);
    ASSERT_TRUE(settings->tog_Vibration->isOn) << "the settings show vibration on";

    static_cast<ka::MatchReferee&>(*manager).CountPlayerIsHit();
    EXPECT_EQ(device.calls.size(), 1u) << "shown on, yet the hit is not felt";
    // The device is a local here, with no fixture to unset it, so the pointer is cleared before
    // the local ends.
    engine::Vibration::setDevice(nullptr);
}

} // namespace
