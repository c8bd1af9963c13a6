/*
 * Checks what AnalyticsSetup writes: game values become parameters, parameters become events, and
 * AnalyticsTestLog reads the resulting lines back from a temporary data folder. The fixture sets
 * up that folder before the engine; startSetup then adds the component, ticks a frame and waits
 * for the dependency check. The tests look at the stored handle, at logging after a failed check
 * and at the batch sent when a match ends.
 */
#include "analytics/AnalyticsSetup.h"

#include "analytics/AnalyticsTestLog.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using ka::AnalyticsSetup;

namespace {

// Booleans travel as the texts "True" and "False", not as 1 and 0. The literal "win" is a case of
// its own: a pointer converts to bool in preference to std::string, so a bool overload could take
// it and yield "True".
TEST(AnalyticsParamTest, ParametersCarryIntegersAndTexts) {
    struct Case {
        AnalyticsParameter parameter;
        std::variant<std::int64_t, std::string> value;
    };
    const Case cases[] = {
        {AnalyticsSetup::GetParam("level", 7), std::int64_t{7}},
        {AnalyticsSetup::GetParam("map", std::string("Space")), std::string("Space")},
        {AnalyticsSetup::GetParam("result", "win"), std::string("win")},
        {AnalyticsSetup::GetParam("enable", true), std::string("True")},
        {AnalyticsSetup::GetParam("enable", false), std::string("False")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.parameter.value, c.value) << c.parameter.name;
    }
}

class AnalyticsSetupTest : public ::testing::Test {
protected:
    AnalyticsSetup* startSetup() {
        auto* setup = GameObject::create("Analytics")->addComponent<AnalyticsSetup>();
        engine.tick(1.0f / 60.0f);
        setup->WaitForDependencyCheck();
        return setup;
    }
    // Declared before the engine, so the temporary folder is in place when the engine is built and
    // outlives it.
    katest::AnalyticsTestLog log;
    Engine engine;
};

TEST_F(AnalyticsSetupTest, DependencyCheckStoresTheHandleWhenAvailable) {
    LogCapture capture;
    AnalyticsSetup* setup = startSetup();
    EXPECT_NE(setup->App(), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(AnalyticsSetupTest, FailedDependencyCheckIsLoggedAndReportsGoOn) {
    // A regular file cannot serve as a folder, even for root, so the check has to fail. The
    // unnamed stream closes at the semicolon, before the path is used.
    std::ofstream(log.folder() / "file") << "not a folder";
    DataFolder::setPath(log.folder() / "file");
    LogCapture capture;
    AnalyticsSetup* setup = startSetup();
    EXPECT_EQ(setup->App(), nullptr);
    EXPECT_TRUE(
        capture.contains(LogLevel::Error, "Could not resolve all Telvane dependencies: UnavailableInvalid"));

    // A usable folder is enough for the event to be written; startSetup is not run a second time.
    DataFolder::setPath(log.folder());
    setup->LogEvent("rank", {AnalyticsSetup::GetParam("rank_open", 1)});
    EXPECT_EQ(log.eventNames(), (std::vector<std::string>{"rank"}));
}

TEST_F(AnalyticsSetupTest, EndOfMatchBatchReportsFiveEventsInOrder) {
    struct Case {
        bool isWin;
        const char* third;
        const char* result;
    };
    for (const Case& c : {Case{true, "win", "win"}, Case{false, "lose_game", "lose"}}) {
        // A fresh folder for each case takes the place of the fixture's one, so the second case
        // also counts five events and not ten.
        katest::AnalyticsTestLog batch;
        AnalyticsSetup::MatchResult result;
        result.map = "Space";
        result.isWin = c.isWin;
        result.battleTime = 95;
        result.goldGain = 130;
        result.expGain = 80;
        result.kill = 3;
        result.level = 4;
        result.playerHit = 12;
        result.playerTakeHit = 5;
        result.playerStun = 1;
        AnalyticsSetup::Instance()->LogMatchResult(result);

        const auto events = batch.events();
        ASSERT_EQ(events.size(), 5u);
        const auto params = [&](std::size_t i) { return events[i]["params"].dump(); };
        const std::string outcome = std::string("\"") + c.result + "\"";
        EXPECT_EQ(events[0]["event"], "game_result_");
        // Compared as text, so the order of the parameters counts too.
        EXPECT_EQ(params(0), R"([["map","Space"],["result",)" + outcome +
                                 R"(],["battle_time",95],["goldGain",130],["expGain",80],["kill",3]])");
        EXPECT_EQ(events[1]["event"], "game_result_Space");
        EXPECT_EQ(params(1), R"([["battle_time",95],["result",)" + outcome + "]]");
        EXPECT_EQ(events[2]["event"], c.third);
        EXPECT_EQ(params(2), R"([["map","Space"],["level",4]])");
        EXPECT_EQ(events[3]["event"], "hit_count");
        EXPECT_EQ(params(3), R"([["player_hit",12],["player_take_hit",5]])");
        EXPECT_EQ(events[4]["event"], "stun_count");
        EXPECT_EQ(params(4), R"([["player_stun",1]])");
    }
}

} // namespace
