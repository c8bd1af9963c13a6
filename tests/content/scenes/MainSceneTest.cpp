/*
 * Loads the lobby, or in one case a map alone, over a temporary data folder and checks the lobby's
 * texts, start button and save notices and what carries over into the match. Saved values or a
 * damaged store file are put in place before the scene loads. Starting the match unloads the lobby
 * but keeps the map, so the later tests go on to kill a bot and read the analytics log, or to
 * inspect the skill ring.
 */
#include "content/scenes/MainScene.h"

#include "analytics/AnalyticsSetup.h"
#include "content/scenes/GameScenes.h"
#include "content/ui/LobbyTestScene.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/RagdollController.h"
#include "match/DontDestroyObject.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempDataFolder.h"
#include "platform/store/WriteProtection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "ui/battle/UI_CoolDown.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Returns null when the object is absent, which the save-notice tests use as an answer; callers
// that dereference the result at once need the object to exist.
Transform* findInLobby(const char* name) {
    GameObject* found = lobby_test::findInLobby(name);
    return found != nullptr ? &found->transform() : nullptr;
}

TEST(MainSceneTest, TheStartButtonUnderAFingerStartsTheMatchOnTheDrawnMap) {
    // Declared before the Engine, so it is destroyed after it and the folder outlasts everything
    // the Engine runs.
    testing_support::TempDataFolder data;
    ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Level), 7);
    ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Gold), 125);
    Engine engine;
    // The safe area spans x = 100 to 2300 of a 2400 wide screen; the start button's left edge is
    // checked against that 100 below.
    Screen::current().setMetrics(
        ScreenMetrics::withSafeArea({2400.0f, 1080.0f}, {{100.0f, 0.0f}, {2300.0f, 1080.0f}}));
    lobby_test::registerLobbyOverStandInMaps(engine);
    int starts = 0;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::OnStartGame,
        ka::EventListener([&](Component*, const ka::EventPayload&) { ++starts; }));

    engine.scenes().loadScene("Main");
    engine.runFrames(3);
    ASSERT_EQ(engine.scenes().sceneCount(), 2) << "the lobby and the map it drew";
    EXPECT_NE(ka::DontDestroyObject::Instance()->PreMap, 0);
    EXPECT_EQ(findInLobby("LevelText")->gameObject().getComponent<Text>()->text(), "7");
    EXPECT_EQ(findInLobby("GoldText")->gameObject().getComponent<Text>()->text(), "125");

    const UiRect start = findInLobby("StartButton")->gameObject().getComponent<RectTransform>()->screenRect();
    EXPECT_GE(start.min.x, 100.0f) << "inside the safe area";
    // The hit test must return this very button, so anything clickable laid over its centre fails
    // here; the title, in contrast, must not catch the finger.
    EXPECT_EQ(UiHitTest::findAt(start.center()),
              findInLobby("StartButton")->gameObject().getComponent<Button>());
    EXPECT_EQ(UiHitTest::findAt(
                  findInLobby("Title")->gameObject().getComponent<RectTransform>()->screenRect().center()),
              nullptr);

    EXPECT_TRUE(UiHitTest::clickAt(start.center()));
    // Checked before another frame runs: the click has to post the event at once. The two frames
    // after it give the lobby time to unload.
    EXPECT_EQ(starts, 1);
    engine.runFrames(2);
    EXPECT_EQ(engine.scenes().sceneByName("Main"), nullptr);
    EXPECT_EQ(engine.scenes().sceneCount(), 1) << "the map stays";
}

// Saved progress in a folder that cannot be written: the lobby still shows it, and says that what
// the player adds now will not be kept.
TEST(MainSceneTest, AStoreThatCannotBeWrittenShowsItsProgressAndANotice) {
    // The writable pass is the control: the same saved values must show in both, and the notice in
    // the read-only one alone.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        testing_support::TempDataFolder data;
        ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Level), 2);
        ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Gold), 174);
        // Closes the store the saves above went through, so that the lobby opens it anew once the
        // folder's protection is in place.
        engine::SettingsStore::close();
        if (readOnly) {
            testing_support::WriteProtection::makeReadOnly(data.path());
        }
        {
            // The inner block ends the Engine, and then the protection, before the folder is made
            // writable again.
            testing_support::WriteProtection protection;
            Engine engine;
            ka::content::MainScene::registerWith(engine.scenes());
            engine.scenes().loadScene("Main");
            engine.runFrames(2);
            EXPECT_EQ(findInLobby("LevelText")->gameObject().getComponent<Text>()->text(), "2");
            EXPECT_EQ(findInLobby("GoldText")->gameObject().getComponent<Text>()->text(), "174");
            Transform* notice = findInLobby("SaveNotice");
            ASSERT_EQ(notice != nullptr, readOnly);
            if (notice != nullptr) {
                EXPECT_EQ(notice->gameObject().getComponent<Text>()->text(),
                          "Progress cannot be saved on this device");
            }
            // Closed while the folder is still read-only, so this pass leaves no open store for
            // the next one, which has a folder of its own.
            engine::SettingsStore::close();
        }
        testing_support::WriteProtection::makeWritable(data.path());
    }
}

// A store file that is no settings database is moved aside and a fresh store started: the lobby
// says so, rather than greet the player with level 1 as if nothing had been saved.
TEST(MainSceneTest, AStoreSetAsideOnOpeningIsToldInTheLobby) {
    testing_support::TempDataFolder data;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes are on disk before the Engine exists.
    std::ofstream(data.storeFile(), std::ios::binary) << "this is no database, just some bytes";
    Engine engine;
    ka::content::MainScene::registerWith(engine.scenes());
    engine.scenes().loadScene("Main");
    engine.runFrames(2);
    EXPECT_EQ(findInLobby("LevelText")->gameObject().getComponent<Text>()->text(), "1");
    Transform* notice = findInLobby("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->gameObject().getComponent<Text>()->text(),
              "Saved progress could not be read: kept aside");
    // setAside() holds the path the unreadable file was moved to; the file itself must still be
    // there, not just its name.
    EXPECT_FALSE(engine::SettingsStore::instance().setAside().empty());
    EXPECT_TRUE(std::filesystem::exists(engine::SettingsStore::instance().setAside()));
}

// The names of the "enemies_killed " reports' parameters in the data folder's analytics log.
std::vector<std::string> botDeathReports(const testing_support::TempDataFolder& data) {
    // A missing log gives an empty list, which the callers' comparison with one report then
    // rejects. A line that is not valid JSON throws and fails the test.
    std::vector<std::string> reports;
    std::ifstream log(data.path() / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line);
        // The trailing space is part of the event's name; without it nothing would match.
        if (event["event"] == "enemies_killed ") {
            // Each parameter is itself an array with its name first, so [0][0] is the first
            // parameter's name: [["1", ...]] yields "1".
            reports.push_back(event["params"][0][0].get<std::string>());
        }
    }
    return reports;
}

// Kills the first bot of the running match by damage.
void killABot() {
    for (const auto& entry : ka::GameManager::Instance()->GetPlayers()) {
        // Entries can be null, and the player is in the same list, so both are passed over.
        if (ka::RagdollController* fighter = entry.get(); fighter != nullptr && !fighter->IsPlayer()) {
            fighter->TakeDamage(100000);
            return;
        }
    }
    // FAIL returns from this helper only; the calling test carries on to its own checks with the
    // failure recorded.
    FAIL() << "no bot in the match";
}

TEST(MainSceneTest, TheAnalyticsBootstrapOutlivesTheLobbySoTheMatchReportsItsDeaths) {
    {
        testing_support::TempDataFolder data;
        Engine engine;
        ka::content::registerGameScenes(engine.scenes(), {ka::Scene::Space});
        engine.scenes().loadScene("Main");
        engine.runFrames(4);
        // Kept to compare identity later: the same address after the lobby has unloaded shows that
        // its object survived.
        ka::AnalyticsSetup* lobbys = ka::AnalyticsSetup::Instance();
        findInLobby("StartButton")->gameObject().getComponent<Button>()->click();
        engine.runFrames(2);
        ASSERT_EQ(engine.scenes().sceneByName("Main"), nullptr) << "the lobby is gone";
        ASSERT_FALSE(ka::AnalyticsSetup::IsNull());
        EXPECT_EQ(ka::AnalyticsSetup::Instance(), lobbys) << "the map's own copy gave way to the lobby's";
        killABot();
        // The whole list is compared, so a death reported twice fails just as one not reported at
        // all.
        EXPECT_EQ(botDeathReports(data), std::vector<std::string>{"1"});
    }
    {
        // A map played on its own brings its own.
        testing_support::TempDataFolder data;
        Engine engine;
        ka::content::registerGameScenes(engine.scenes());
        engine.scenes().loadScene("Space");
        engine.runFrames(2);
        // With no lobby there is no button to click, so the start event is posted directly.
        ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::OnStartGame);
        engine.runFrames(1);
        killABot();
        EXPECT_EQ(botDeathReports(data), std::vector<std::string>{"1"});
    }
}

// The map waits behind the lobby with its fighters' mana running: a player who shops long enough
// starts the match with a full bar, and the skill ring shows it full rather than empty.
TEST(MainSceneTest, TheSkillRingStartsFromTheBarTheMatchStartsWith) {
    testing_support::TempDataFolder data;
    Engine engine;
    ka::content::registerGameScenes(engine.scenes(), {ka::Scene::Space});
    engine.scenes().loadScene("Main");
    engine.runFrames(4);
    ka::RagdollController* player = ka::GameManager::Instance()->Player();
    ASSERT_NE(player, nullptr);
    // The bar is filled before the click, while the lobby is still up, so the match begins with it
    // already full.
    player->SetMana(player->MaxMana()); // as after some 50 s in the shop
    findInLobby("StartButton")->gameObject().getComponent<Button>()->click();
    engine.runFrames(2);
    ASSERT_TRUE(ka::GameManager::Instance()->IsStartGame);
    const ka::UI_CoolDown* ring = engine.findObjectOfType<ka::UI_CoolDown>();
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->imageCDs.empty());
    // The fill is the part of the ring still covered: 0 means the skill is ready, so a ring that
    // ignored the mana it started with would show here.
    EXPECT_EQ(ring->imageCDs.front()->fillAmount(), 0.0f) << "a full bar leaves the ring uncovered";
}

} // namespace
