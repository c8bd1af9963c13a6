/*
 * Plays a Hockey match and checks how it pauses, resumes, is left for the lobby, and looks on
 * phone screens. The fixture owns a data folder and an engine, play brings the match to its start,
 * and press and tap feed input and run the frames that make it count. Results are read back from
 * the time scale, from HUD objects looked up by name, from the analytics log and from the local
 * database. A test has to call play before it looks up HUD objects or taps them, because find
 * searches under the match's UI_InGame.
 */
#include "content/ui/PauseMenu.h"

#include "LobbyTestScene.h"
#include "ScreenLayoutCheck.h"
#include "content/scenes/GameScenes.h"
#include "content/ui/BattleHud.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"
#include "ui/battle/UI_InGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// A Hockey match played on its own, started as the lobby starts it, on a phone-shaped screen.
class PauseMenuTest : public ::testing::Test {
protected:
    // The screen is set before the scene loads, so the HUD is built for that size. The start event
    // goes out only after two frames, when the scene's objects exist to hear it.
    void play(const ScreenMetrics& screen = ScreenMetrics::full({1280.0f, 720.0f})) {
        lobby_test::useScreen(screen);
        ka::content::registerGameScenes(Engine::current().scenes());
        Engine::current().scenes().loadScene("Hockey");
        Engine::current().runFrames(2);
        ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::OnStartGame);
        Engine::current().runFrames(2);
    }
    // Returns null both when there is no UI_InGame and when nothing under it has the name. Only
    // tap checks for that; the direct uses in the tests count on the object being there.
    static GameObject* find(std::string_view name) {
        ka::UI_InGame* hud = Engine::current().findObjectOfType<ka::UI_InGame>(true);
        Transform* found = hud != nullptr ? hud->transform().find(name) : nullptr;
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    // Holds the key for one frame and leaves it up for another, so two calls in a row count as two
    // separate presses.
    static void press(Key key) {
        Input::current().handle(KeyEvent{key, true});
        Engine::current().runFrames(1);
        Input::current().handle(KeyEvent{key, false});
        Engine::current().runFrames(1);
    }
    // Unlike lobby_test::press this runs a frame after the lift too, so the effect of the tap can
    // be checked as soon as it returns. It insists that the widget is active in the hierarchy,
    // since a hidden button could not be tapped by a player.
    static void tap(std::string_view name) {
        GameObject* widget = find(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->activeInHierarchy()) << name;
        const Vec2 centre = widget->getComponent<RectTransform>()->screenRect().center();
        // Widget rectangles measure y upwards from the bottom, pointer events downwards from the
        // top. On a 720 high screen a centre at y = 100 is touched at y = 620.
        const Vec2 point(centre.x, Screen::current().size().y - centre.y);
        Input::current().handle(PointerEvent{1, PointerEvent::Phase::Down, point});
        Engine::current().runFrames(1);
        Input::current().handle(PointerEvent{1, PointerEvent::Phase::Up, point});
        Engine::current().runFrames(1);
    }
    // The log holds one JSON value per line. A log that cannot be opened gives an empty list,
    // while a malformed line makes parse throw and fails the test.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> found;
        std::ifstream log(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(log, line);) {
            found.push_back(nlohmann::json::parse(line));
        }
        return found;
    }

    // Declared before the engine, so the folder is made first and removed last, and the engine has
    // it for its whole life.
    testing_support::TempDataFolder data;
    Engine engine;
};

TEST_F(PauseMenuTest, EscapePausesTheMatchAndResumesIt) {
    play();
    int skills = 0;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::SkillClick,
        ka::EventListener([&](Component*, const ka::EventPayload&) { ++skills; }));
    // A reference to the live transform: each later position() call reads where the player is at
    // that moment, while `frozen` below keeps the value from the start of the pause.
    const Transform& player = ka::GameManager::Instance()->Player()->transform();

    press(Key::Escape);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(find("PausePanel")->activeSelf());
    EXPECT_FALSE(find("SkillButton")->activeSelf()) << "the match's controls go with the pause";
    const Vec3 frozen = player.position();
    press(Key::Space);
    engine.runFrames(30);
    EXPECT_EQ(skills, 0) << "the skill key cannot fire into a paused match";
    EXPECT_EQ(player.position(), frozen) << "nothing moves";

    // press runs two frames, so a toggle that answered a held key on every frame would not end up
    // resumed here.
    press(Key::Escape);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "Escape resumes too, and only once per press";
    EXPECT_FALSE(find("PausePanel")->activeSelf());
    EXPECT_TRUE(find("SkillButton")->activeSelf());

    Input::current().handle(GamepadButtonEvent{GamepadButton::Start, true});
    engine.runFrames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the gamepad's Start button pauses";
    tap("ResumeButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, QuitAsksOnceAndLeavesForTheLobbyWithoutRewards) {
    play();
    // Two seconds of play give the battle_time of at least 2 that is expected in the log below.
    engine.runFor(2.0f);
    tap(ka::content::BattleHud::kPauseButton);
    tap("QuitButton");
    EXPECT_TRUE(find("Confirm")->activeSelf());
    EXPECT_FALSE(find("Menu")->activeSelf());
    tap("StayButton");
    EXPECT_FALSE(find("Confirm")->activeSelf()) << "staying returns to the pause menu";
    EXPECT_TRUE(find("Menu")->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";

    // The Ref follows this one manager and turns false when it is destroyed. Asking Instance()
    // again could not tell, because the lobby may already have loaded another match.
    const engine::Ref<ka::GameManager> left(ka::GameManager::Instance());
    ASSERT_TRUE(left);
    tap("QuitButton");
    tap("LeaveButton");
    engine.runFrames(3);
    EXPECT_NE(engine.scenes().sceneByName("Main"), nullptr) << "back in the lobby";
    // The lobby then loads a map of its own draw, which may be Hockey again: what must be gone is
    // the match that was left.
    EXPECT_FALSE(left) << "the match left behind is gone";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    std::vector<std::string> names;
    for (const auto& event : events()) {
        names.push_back(event["event"].get<std::string>());
        if (event["event"] == "exit_battle") {
            // Each parameter is logged as a [name, value] pair, so params[1][0] is the name
            // "battle_time" and params[1][1] its number.
            EXPECT_EQ(event["params"][0], (nlohmann::json{"map", "Hockey"}));
            EXPECT_EQ(event["params"][1][0], "battle_time");
            EXPECT_GE(event["params"][1][1].get<int>(), 2);
        }
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "exit_battle"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game_result_"), 0) << "leaving is no result";
    // The data folder starts without these keys, so their absence shows that leaving saved neither
    // gold nor experience.
    EXPECT_FALSE(ka::LocalDatabase::IsExist("Gold"));
    EXPECT_FALSE(ka::LocalDatabase::IsExist("CurrentExp"));
}

TEST_F(PauseMenuTest, TheBattleScreensReadOnEveryPhoneScreen) {
    std::unique_ptr<TextRasterizer> fonts = TextRasterizer::create();
    if (!fonts) {
        GTEST_SKIP() << "no fonts to measure the texts with";
    }
    for (const layout_test::PhoneScreen& phone : layout_test::phoneScreens()) {
        SCOPED_TRACE(phone.name);
        // The loop makes its own folder and engine for each screen beside the fixture's. play,
        // find and tap go through Engine::current(), so the test relies on the newest engine,
        // `match`, being the current one.
        testing_support::TempDataFolder store;
        // Seven digits make a long gold text to measure. It is saved before the match loads, so
        // that the screens can read it.
        ka::LocalDatabase::Save("Gold", 1234567);
        Engine match;
        play(phone.metrics);
        match.runFor(1.0f);
        const GameObject& canvas = *find("HudCanvas");

        layout_test::expectReadable(canvas, phone.metrics, *fonts, "battle");
        const UiRect skill = find("SkillButton")->getComponent<RectTransform>()->screenRect(phone.metrics);
        // y grows upwards, so this is the bottom 30 percent: on a 720 high screen the centre must
        // lie below 216, and on a 1280 wide one to the right of 640.
        EXPECT_LT(skill.center().y, phone.metrics.size.y * 0.3f)
            << "the skill button is under the right thumb";
        EXPECT_GT(skill.center().x, phone.metrics.size.x * 0.5f);
        const UiRect kills = find("KillCounter")->getComponent<RectTransform>()->screenRect(phone.metrics);
        const UiRect pause = find("PauseButton")->getComponent<RectTransform>()->screenRect(phone.metrics);
        EXPECT_TRUE(layout_test::inside(kills, phone.metrics.safeArea));
        EXPECT_FALSE(layout_test::overlap(kills, pause));
        for (Transform* item : find("Roster")->transform().children()) {
            const UiRect box = item->gameObject().getComponent<RectTransform>()->screenRect(phone.metrics);
            EXPECT_TRUE(layout_test::inside(box, phone.metrics.safeArea)) << "roster item";
            EXPECT_FALSE(layout_test::overlap(box, kills)) << "roster item under the kill counter";
            EXPECT_FALSE(layout_test::overlap(box, pause)) << "roster item under the pause button";
        }

        tap(ka::content::BattleHud::kPauseButton);
        match.runFrames(30);
        layout_test::expectReadable(canvas, phone.metrics, *fonts, "paused");
        tap("QuitButton");
        layout_test::expectReadable(canvas, phone.metrics, *fonts, "asked to leave");
        // Staying and then resuming sets the match running again, so the results below appear over
        // a match that is not paused.
        tap("StayButton");
        tap("ResumeButton");

        // The false payload reports a lost match, which the headline confirms three seconds later.
        ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::EndGame, ka::EventPayload(false));
        match.runFor(3.0f);
        EXPECT_EQ(find("Headline")->getComponent<Text>()->text(), "YOU LOSE!");
        layout_test::expectReadable(canvas, phone.metrics, *fonts, "results");
    }
}

} // namespace
