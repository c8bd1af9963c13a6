/*
 * Runs a Rooftop scene with and without a GameManager, calls the exit handler of TrackingEvent and
 * reads the one logged event back. With a running match the event carries the map and the battle
 * time; without a manager it carries just the map.
 */
#include "analytics/TrackingEvent.h"

#include "analytics/AnalyticsTestLog.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(TrackingEventTest, ExitReportsTheMapAndTheBattleTime) {
    struct Case {
        bool withManager;
        const char* params;
    };
    for (const Case& c :
         {Case{true, R"([["map","Rooftop"],["battle_time",65]])"}, Case{false, R"([["map","Rooftop"]])"}}) {
        katest::AnalyticsTestLog log;
        Engine engine;
        engine.scenes().registerScene("Rooftop", [&](Scene&) {
            if (c.withManager) {
                GameObject::create("GameManager")->addComponent<ka::GameManager>();
            }
            GameObject::create("ExitButton")->addComponent<ka::TrackingEvent>();
        });
        engine.scenes().loadScene("Rooftop");
        engine.tick(1.0f / 60.0f);
        if (c.withManager) {
            ka::GameManager::Instance()->StartGame();
        }
        // 13 frames of 5 s make the 65 s expected as battle_time, so the match has to be started
        // before them.
        engine.runFrames(13, 5.0f);
        engine.findObjectOfType<ka::TrackingEvent>()->OnExitGame();

        const auto events = log.events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "exit_battle");
        EXPECT_EQ(events[0]["params"].dump(), c.params);
        EXPECT_EQ(ka::GameManager::IsNull(), !c.withManager) << "no manager is made just to ask it";
    }
}

} // namespace
