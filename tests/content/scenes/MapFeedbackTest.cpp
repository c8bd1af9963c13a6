#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "core/EventDispatcherExtension.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/input/Vibration.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "template/PlayerVibration.h"
#include "template/SaveData.h"
#include "ui/battle/UI_InGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace engine;

namespace {

class RecordingDevice final : public VibrationDevice {
public:
    void rumble(float strength, float /*seconds*/) override { strengths.push_back(strength); }
    std::vector<float> strengths;
};

// Two whole one-bot matches on a real map: what the player feels and what the map's record keeps
// come from the real fight.
TEST(MapFeedbackTest, TheFightRumblesAndAWinAddsAStarToTheMapsRecord) {
    bool sawWin = false;
    bool sawDeath = false;
    // On autopilot and hitting hard the player wins; standing still and harmless, it is beaten.
    for (const bool steered : {true, false}) {
        SCOPED_TRACE(steered ? "steered" : "standing still");
        testing_support::TempDataFolder data;
        RecordingDevice device;
        EngineOptions options;
        options.seed = 1;
        Engine engine(options);
        ka::content::registerGameScenes(engine.scenes(), {std::nullopt, 1});
        engine.scenes().loadScene("Hockey");
        engine.runFrames(2, 0.02f);
        std::optional<bool> won;
        ka::EventDispatcherExtension::RegisterListener(
            nullptr, ka::EventID::EndGame,
            ka::EventListener(
                [&won](Component*, const ka::EventPayload& payload) { won = payload.asBool(); }));
        ka::GameManager* match = ka::GameManager::Instance();
        const auto* vibration = match->getComponent<ka::kit::PlayerVibration>();
        ASSERT_NE(vibration, nullptr);
        engine.findObjectOfType<ka::UI_InGame>(true)->OnStartGame();
        // The bot's side is the tuned one; only the player's strength decides which way it goes
        // (a harmless player on little health falls before the bot can stumble into a trap).
        if (steered) {
            match->Player()->m_Attack *= 4;
        } else {
            match->Player()->m_Attack = 0;
            match->Player()->m_Health = 10;
        }
        ka::content::Autopilot pilot;
        Vibration::setDevice(&device);
        for (float time = 0.0f; !won && time < 120.0f; time += 0.02f) {
            if (steered) {
                pilot.steer();
            }
            engine.tick(0.02f);
        }
        Vibration::setDevice(nullptr);
        ASSERT_TRUE(won.has_value()) << "the match ended";

        const int hits = static_cast<int>(
            std::count(device.strengths.begin(), device.strengths.end(), vibration->hitStrength));
        EXPECT_GT(hits, 0);
        const std::vector<ka::kit::Level> records = ka::kit::SaveData::Instance()->GetLevel();
        if (*won) {
            sawWin = true;
            EXPECT_EQ(hits, match->t_PlayerIsHit) << "every hit taken is felt";
            EXPECT_EQ(std::count(device.strengths.begin(), device.strengths.end(), vibration->deathStrength),
                      0);
            ASSERT_EQ(records.size(), 4u);
            EXPECT_EQ(records[1].Stars, 1) << "Hockey's record";
            EXPECT_TRUE(records[1].IsClear);
        } else {
            sawDeath = true;
            ASSERT_FALSE(device.strengths.empty());
            EXPECT_EQ(device.strengths.back(), vibration->deathStrength) << "the death is felt last";
            EXPECT_TRUE(records.empty()) << "a lost match records nothing";
        }
    }
    EXPECT_TRUE(sawWin && sawDeath) << "a won and a lost match";
}

} // namespace
