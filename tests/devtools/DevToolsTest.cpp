/*
 * Checks the developer tools in two ways: their static helpers are called directly with boundary
 * values, and their components are placed in a small scene to see results arrive through the
 * engine, the saved gold or a written file. Tests that need a scene declare the TempDataFolder
 * before the Engine, so the engine is destroyed first and its folder is still there while it shuts
 * down. Components that read their fields on start-up are added to an inactive object, filled in,
 * and then activated.
 */
#include "core/LocalDatabase.h"
#include "devtools/FpsShow.h"
#include "devtools/GetAvailableProfilerStats.h"
#include "devtools/GoldDebug.h"
#include "devtools/ProfilerController.h"
#include "devtools/RefValueSlide.h"
#include "devtools/SpeedDebug.h"
#include "devtools/ToolDebug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/profile/FrameProfile.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/time/Time.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

using namespace ka::devtools;

namespace {

TEST(DevToolsTest, TheFrameRateReadoutRoundsUpAndWaitsForAFrameTime) {
    // 1 / 0.016 is 62.5 and shows as 63, while 1 / 0.02 comes to a plain 50 and must not be pushed
    // up to 51.
    EXPECT_EQ(FpsShow::Readout(0.016f), "63 fps");
    EXPECT_EQ(FpsShow::Readout(0.02f), "50 fps");
    EXPECT_EQ(FpsShow::Readout(0.0f), "-- fps") << "a paused first frame divides by nothing";
    // NaN fails every ordered comparison, so a bare "is it zero or less" test would let it through
    // to the division.
    EXPECT_EQ(FpsShow::Readout(std::numeric_limits<float>::quiet_NaN()), "-- fps");
    // 1 / 1e-30 is far beyond an int, and converting such a float is undefined in C++, so the
    // readout has to stop at the largest int.
    EXPECT_EQ(FpsShow::Readout(1e-30f), "2147483647 fps");
}

TEST(DevToolsTest, TheFrameRateFollowsRealTimeInSlowMotion) {
    testing_support::TempDataFolder folder;
    engine::Engine engine;
    auto* fps = engine::GameObject::create("Fps")->addComponent<FpsShow>();
    // At a quarter of normal speed the scaled frame time would be 1/240 s, so a readout based on
    // game time would be clearly off from the 1/60 s expected below. The scale is static state and
    // is put back before the checks.
    engine::Time::setTimeScale(0.25f);
    engine.runFrames(120, 1.0f / 60.0f);
    engine::Time::setTimeScale(1.0f);
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60.0f, 1e-4f) << "slow motion scales game time, not the frame rate";
    // Rounding up makes the text sensitive to tiny errors: a frame time a hair under 1/60 s
    // already reads 61.
    EXPECT_TRUE(fps->readout() == "60 fps" || fps->readout() == "61 fps") << fps->readout();
}

TEST(DevToolsTest, SliderValuesShowWholeOrInHundredthsTiesToEven) {
    // 0.125 and 0.375 are exact in binary and lie halfway, so they go to the even digit: 0.12 and
    // 0.38. -1.255f is stored slightly nearer to zero and is no tie, hence -1.25. Trailing zeros
    // go, and -0.004 loses its sign along with its digits. Whole-number sliders cut toward zero
    // (7.9 to 7, -7.9 to -7) and stop at the largest int.
    const std::tuple<float, bool, const char*> cases[] = {
        {0.125f, false, "0.12"}, {0.375f, false, "0.38"},   {2.5f, false, "2.5"},
        {3.0f, false, "3"},      {-1.255f, false, "-1.25"}, {-0.004f, false, "0"},
        {7.9f, true, "7"},       {-7.9f, true, "-7"},       {1e20f, true, "2147483647"},
    };
    for (const auto& [value, isInt, shown] : cases) {
        EXPECT_EQ(RefValueSlide::Format(value, isInt), shown) << value;
    }
}

TEST(DevToolsTest, GoldStaysWithinItsBounds) {
    // 99990 + 50 is capped at 99999, 30 - 50 is raised to 0, and 30 + 20.9 drops its fraction to
    // give 50. The last case overflows an int twice over, so the bounds have to apply before the
    // sum becomes an int.
    EXPECT_EQ(GoldDebug::NewGold(99990, 50.0f, 0, 99999), 99999);
    EXPECT_EQ(GoldDebug::NewGold(30, -50.0f, 0, 99999), 0);
    EXPECT_EQ(GoldDebug::NewGold(30, 20.9f, 0, 99999), 50);
    EXPECT_EQ(GoldDebug::NewGold(std::numeric_limits<int>::max(), 1e30f, 0, 99999), 99999);

    testing_support::TempDataFolder folder;
    engine::Engine engine;
    auto* gold = engine::GameObject::create("Gold")->addComponent<GoldDebug>();
    auto* slider = engine::GameObject::create("Slider")->addComponent<engine::Slider>();
    slider->minValue = -1000.0f;
    slider->maxValue = 1000.0f;
    slider->setValue(120.0f);
    gold->slide = slider;
    // The click adds the slider's 120 to the stored 30. Reading the key "Gold" directly also ties
    // the key used by SaveGold to the one the button writes.
    ka::LocalDatabase::SaveGold(30);
    gold->OnButtonClick();
    EXPECT_EQ(ka::LocalDatabase::LoadInt("Gold"), 150);
}

TEST(DevToolsTest, SpeedIsTheSliderForThePlayerOneLessForBotsAndNeverNegative) {
    // The subtraction for bots comes before the floor at zero: 0.5 - 1 is -0.5, which becomes 0.
    // The player's own value is floored as well, so -3 gives 0.
    EXPECT_FLOAT_EQ(SpeedDebug::SpeedFor(6.0f, true), 6.0f);
    EXPECT_FLOAT_EQ(SpeedDebug::SpeedFor(6.0f, false), 5.0f);
    EXPECT_FLOAT_EQ(SpeedDebug::SpeedFor(0.5f, false), 0.0f);
    EXPECT_FLOAT_EQ(SpeedDebug::SpeedFor(-3.0f, true), 0.0f);
}

TEST(DevToolsTest, ThePanelClaimsItsSlidersAndIsOnlyOnWithItsRoot) {
    testing_support::TempDataFolder folder;
    engine::Engine engine;
    engine::GameObject* panel = engine::GameObject::create("Panel");
    engine::GameObject* row = engine::GameObject::create("Row", &panel->transform());
    auto* gold = row->addComponent<GoldDebug>();
    // The panel is switched off while the component is added, so that `tool` is set by the time
    // activation runs its start-up code.
    panel->setActive(false);
    auto* tool = panel->addComponent<ToolDebug>();
    tool->tool = panel;
    panel->setActive(true);
    EXPECT_EQ(gold->tool.get(), tool);
    EXPECT_TRUE(tool->enabled());

    // The component's own object is active here but the root it points to is not, so it must end
    // up disabled.
    engine::GameObject* hidden = engine::GameObject::create("Hidden");
    hidden->setActive(false);
    engine::GameObject* other = engine::GameObject::create("Other");
    other->setActive(false);
    auto* off = other->addComponent<ToolDebug>();
    off->tool = hidden;
    other->setActive(true);
    EXPECT_FALSE(off->enabled());
}

TEST(DevToolsTest, TheCounterListIsSortedAndWrittenToTheDataFolder) {
    using Stat = GetAvailableProfilerStats::StatInfo;
    // The category decides first and the name second: both Frame entries precede Render, and
    // physics comes before tick although it was given after it.
    const auto sorted = GetAvailableProfilerStats::Sorted(
        {Stat{"Render", "Draw calls", "count"}, Stat{"Frame", "tick", "ms"}, Stat{"Frame", "physics", "ms"}});
    EXPECT_EQ(GetAvailableProfilerStats::Text(sorted), "Available stats:\n"
                                                       "Frame\t\t - physics\t\t - ms\n"
                                                       "Frame\t\t - tick\t\t - ms\n"
                                                       "Render\t\t - Draw calls\t\t - count\n");

    testing_support::TempDataFolder folder;
    engine::Engine engine;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* box = engine::GameObject::create("Box");
        // Unit cubes with centres at 0.5 and 1.4 overlap by 0.1, so they touch from the start. The
        // lower one is kinematic because no floor would hold it up.
        box->transform().setPosition({0.0f, 0.5f + 0.9f * i, 0.0f});
        box->addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
        if (i == 1) {
            box->addComponent<engine::Rigidbody>();
        } else {
            box->addComponent<engine::Rigidbody>()->setKinematic(true);
        }
    }
    engine.runFor(1.0f);
    engine::FrameProfile::current().endFrame();
    // No count can be negative, so -1 in a failure message means the counter was missing from the
    // list, not that it read zero.
    double contacts = -1.0;
    double objects = -1.0;
    for (const Stat& stat : GetAvailableProfilerStats::Stats()) {
        if (stat.Name == "Contacts") {
            contacts = stat.Value;
        } else if (stat.Name == "Collision objects") {
            objects = stat.Value;
        }
    }
    EXPECT_EQ(objects, 2.0);
    EXPECT_EQ(contacts, 1.0) << "the box resting on the other";

    // No frame runs between adding the component and opening the file, so the list has to be
    // written while the component is being added.
    engine::GameObject::create("Profiler")->addComponent<ProfilerController>();
    std::ifstream file(folder.path() / GetAvailableProfilerStats::kFileName);
    std::stringstream written;
    written << file.rdbuf();
    // rfind from position 0 can match only at the very start, which makes this a prefix test. The
    // remaining lines are looked up singly, as the full list depends on which counters exist.
    EXPECT_EQ(written.str().rfind("Available stats:\n", 0), 0u);
    EXPECT_NE(written.str().find("Frame\t\t - physics\t\t - ms\n"), std::string::npos) << written.str();
    EXPECT_NE(written.str().find("Physics\t\t - Contacts\t\t - count\n"), std::string::npos);
    EXPECT_NE(written.str().find("Navigation\t\t - Agents\t\t - count\n"), std::string::npos);
}

} // namespace
