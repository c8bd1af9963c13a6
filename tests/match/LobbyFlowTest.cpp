#include "analytics/AnalyticsTestLog.h"
#include "core/EventDispatcherExtension.h"
#include "match/DontDestroyObject.h"
#include "match/LobbyManager.h"
#include "match/UI_ButtonLoadScene.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::LobbyManager;

namespace {

// The order matters: a map's number is its position here plus one, from 1 for Rooftop to 4 for
// Volcano, and RangeMapIndex and PreMap use these numbers.
const char* const kMapNames[] = {"Rooftop", "Hockey", "Space", "Volcano"};

// Stands in for the map's battle HUD: on OnStartGame it notes whether the lobby was still loaded.
class StartWatcher : public Component {
    KA_COMPONENT(StartWatcher)
public:
    std::vector<bool>* lobbyLoadedAtStart = nullptr;
    void Awake() override {
        ka::EventDispatcherExtension::RegisterListener(this, EventID::OnStartGame,
                                                       ka::EventListener(this, &StartWatcher::OnStartGame));
    }
    void OnStartGame(Component*, const ka::EventPayload&) {
        const Scene* lobby = Engine::current().scenes().sceneByName("Main");
        // A lobby that can no longer be found counts as not loaded. One entry is added per event,
        // so the length of the list also tells how often a start was heard.
        lobbyLoadedAtStart->push_back(lobby != nullptr && lobby->isLoaded());
    }
};

// A small lobby ("Main": the persistent object and the map loader) and four empty maps that each hold
// a StartWatcher, registered with the test's engine.
class LobbyFlowTest : public ::testing::Test {
protected:
    LobbyFlowTest() {
        // The builder runs at each load, not at registration, and reads range through the fixture.
        // A test can therefore change range between visits and the next lobby takes it up.
        engine.scenes().registerScene("Main", [this](Scene&) {
            // Every lobby load makes another of these, yet only one may remain; the test of the
            // app report counts them.
            GameObject::create("DontDestroyObject")->addComponent<ka::DontDestroyObject>();
            GameObject* lobby = GameObject::create("Lobby");
            lobby->setActive(false); // authored fields are in place before the creation step
            lobby->addComponent<LobbyManager>()->RangeMapIndex = range;
            lobby->setActive(true);
        });
        for (const char* name : kMapNames) {
            engine.scenes().registerScene(name, [this](Scene&) {
                GameObject::create("HUD")->addComponent<StartWatcher>()->lobbyLoadedAtStart =
                    &lobbyLoadedAtStart;
            });
        }
    }

    // Loads the lobby in single mode, as a start-up or a restart does, and lets the map arrive.
    std::string visitLobby() {
        // Single mode replaces the scenes loaded so far, the old map included. The lobby needs a
        // frame to appear and its map one more, so three frames are enough.
        engine.scenes().loadScene("Main", LoadSceneMode::Single);
        engine.runFrames(3);
        return loadedMap();
    }
    std::string loadedMap() {
        std::string found;
        // Goes through all four names without stopping at the first hit, so that a second loaded
        // map is noticed. With none loaded the result is empty.
        for (const char* name : kMapNames) {
            if (const Scene* scene = engine.scenes().sceneByName(name);
                scene != nullptr && scene->isLoaded()) {
                EXPECT_TRUE(found.empty()) << "two maps loaded: " << found << " and " << name;
                found = name;
            }
        }
        return found;
    }

    katest::AnalyticsTestLog analytics;
    Engine engine;
    // Both ends belong to the range: {1, 4} covers all four maps and {2, 2} only Hockey.
    glm::ivec2 range{1, 4};
    std::vector<bool> lobbyLoadedAtStart;
};

TEST_F(LobbyFlowTest, TheMapNeverRepeatsOverManyLobbyVisits) {
    std::string previous;
    std::set<std::string> seen;
    for (int visit = 0; visit < 60; ++visit) {
        const std::string map = visitLobby();
        ASSERT_FALSE(map.empty()) << "visit " << visit;
        EXPECT_NE(map, previous) << "visit " << visit;
        // The persistent object must hold the number of the map just loaded: Space is at position
        // 2 of the names, so PreMap is 3.
        EXPECT_EQ(ka::DontDestroyObject::Instance()->PreMap,
                  static_cast<int>(std::find(std::begin(kMapNames), std::end(kMapNames), map) - kMapNames) +
                      1);
        previous = map;
        seen.insert(map);
    }
    EXPECT_EQ(seen.size(), 4u) << "every map of the range comes up";
}

TEST_F(LobbyFlowTest, ASingleMapRangeLoadsThatMapEveryTime) {
    // With one map to draw from, the rule against repeats gives way and the same map comes back.
    range = {2, 2};
    for (int visit = 0; visit < 5; ++visit) {
        EXPECT_EQ(visitLobby(), "Hockey");
    }
}

TEST_F(LobbyFlowTest, StartListenersRunWhileTheLobbyIsStillLoaded) {
    visitLobby();
    LobbyManager* lobby = engine.findObjectOfType<LobbyManager>();
    ASSERT_NE(lobby, nullptr);
    lobby->OnStartGame();
    // Checked before another frame runs: the listener is called within OnStartGame itself, and
    // exactly once.
    EXPECT_EQ(lobbyLoadedAtStart, std::vector<bool>{true});
    engine.runFrames(2);
    EXPECT_EQ(engine.scenes().sceneByName("Main"), nullptr) << "the lobby is gone";
    EXPECT_FALSE(loadedMap().empty()) << "the map stays";
}

// A press in the lobby's first frame, before its map has loaded, would start no match and still take
// the lobby away: it does nothing, and the next press starts the match.
TEST_F(LobbyFlowTest, StartBeforeTheMapHasLoadedWaitsForTheMap) {
    engine.scenes().loadScene("Main", LoadSceneMode::Single);
    // One frame and not the three of visitLobby, to stop between the arrival of the lobby and that
    // of its map.
    engine.runFrames(1);
    LobbyManager* lobby = engine.findObjectOfType<LobbyManager>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(loadedMap().empty()) << "the map comes a frame after the lobby";
    lobby->OnStartGame();
    // Long enough for the map to arrive, and for the lobby to go had the early press unloaded it.
    engine.runFrames(2);
    EXPECT_TRUE(lobbyLoadedAtStart.empty());
    ASSERT_NE(engine.scenes().sceneByName("Main"), nullptr) << "the lobby stays";

    lobby->OnStartGame();
    EXPECT_EQ(lobbyLoadedAtStart, std::vector<bool>{true});
}

TEST_F(LobbyFlowTest, AppIsReportedOncePerRun) {
    for (int visit = 0; visit < 3; ++visit) {
        visitLobby();
    }
    const std::vector<std::string> names = analytics.eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "app"), 1);
    EXPECT_EQ(analytics.events().front()["params"], nlohmann::ordered_json::parse(R"([["start_app", 0]])"));
    EXPECT_EQ(engine.findObjectsOfType<ka::DontDestroyObject>().size(), 1u);
}

TEST_F(LobbyFlowTest, ARangeBeyondTheMapsIsReportedAtStartUp) {
    struct RangeCase {
        glm::ivec2 range;
        std::string error;
        std::set<std::string> allowed;
    };
    // A range is cut down to the maps that exist: (3, 7) leaves 3 and 4. When nothing is left, as
    // with (5, 9) or the reversed (4, 1), the draw falls back to all four.
    const RangeCase cases[] = {
        {{0, 4},
         "RangeMapIndex (0, 4) reaches beyond the existing maps; the maps that exist are 1 Rooftop, 2 "
         "Hockey, "
         "3 Space, 4 Volcano; drawing from 1 Rooftop, 2 Hockey, 3 Space, 4 Volcano only",
         {"Rooftop", "Hockey", "Space", "Volcano"}},
        {{3, 7},
         "RangeMapIndex (3, 7) reaches beyond the existing maps; the maps that exist are 1 Rooftop, 2 "
         "Hockey, "
         "3 Space, 4 Volcano; drawing from 3 Space, 4 Volcano only",
         {"Space", "Volcano"}},
        {{5, 9},
         "RangeMapIndex (5, 9) covers no existing map; the maps that exist are 1 Rooftop, 2 Hockey, 3 Space, "
         "4 Volcano; drawing from all of them",
         {"Rooftop", "Hockey", "Space", "Volcano"}},
        {{4, 1},
         "RangeMapIndex (4, 1) covers no existing map; the maps that exist are 1 Rooftop, 2 Hockey, 3 Space, "
         "4 Volcano; drawing from all of them",
         {"Rooftop", "Hockey", "Space", "Volcano"}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.error);
        range = c.range;
        for (int visit = 0; visit < 4; ++visit) {
            // A new capture for each visit, since the error is expected once per lobby load and as
            // the only line logged.
            LogCapture log;
            const std::string map = visitLobby();
            EXPECT_EQ(log.count(LogLevel::Error, c.error), 1);
            EXPECT_EQ(log.lines().size(), 1u) << "no failed load follows";
            EXPECT_TRUE(c.allowed.count(map)) << map;
        }
    }
}

TEST_F(LobbyFlowTest, LoadSceneButtonRunsItsCallbacksThenReloadsTheLobby) {
    visitLobby();
    engine.findObjectOfType<LobbyManager>()->OnStartGame();
    // The lobby has to be gone before the button is pressed; otherwise finding Main at the end
    // would not prove a reload.
    engine.runFrames(2);
    const std::string firstMap = loadedMap();

    GameObject* object = GameObject::create("Restart");
    auto* button = object->addComponent<Button>();
    auto* loader = object->addComponent<ka::UI_ButtonLoadScene>();
    std::vector<bool> busyDuringCallback;
    loader->action.addListener([&] { busyDuringCallback.push_back(engine.scenes().busy()); });
    engine.runFrames(1); // the loader finds its button before its first frame
    EXPECT_TRUE(button->click());
    EXPECT_EQ(busyDuringCallback, std::vector<bool>{false}) << "callbacks run before the load is queued";
    engine.runFrames(3);
    ASSERT_NE(engine.scenes().sceneByName("Main"), nullptr);
    EXPECT_NE(loadedMap(), firstMap) << "the old map was replaced by a new one";
}

} // namespace
