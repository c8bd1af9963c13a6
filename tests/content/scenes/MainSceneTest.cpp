#include "content/scenes/MainScene.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "match/DontDestroyObject.h"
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

#include <gtest/gtest.h>

using namespace engine;

namespace {

Transform* findInLobby(const char* name) {
    for (GameObject* root : Engine::current().scenes().sceneByName("Main")->rootObjects()) {
        if (root->name() == name) {
            return &root->transform();
        }
        if (Transform* found = root->transform().find(name)) {
            return found;
        }
    }
    return nullptr;
}

TEST(MainSceneTest, TheStartButtonUnderAFingerStartsTheMatchOnTheDrawnMap) {
    testing_support::TempDataFolder data;
    ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Level), 7);
    ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Gold), 125);
    Engine engine;
    Screen::current().setMetrics(
        ScreenMetrics::withSafeArea({2400.0f, 1080.0f}, {{100.0f, 0.0f}, {2300.0f, 1080.0f}}));
    ka::content::MainScene::registerWith(engine.scenes());
    for (const char* map : {"Rooftop", "Hockey", "Space", "Volcano"}) {
        engine.scenes().registerScene(map, [](Scene&) { GameObject::create("Arena"); });
    }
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
    EXPECT_EQ(UiHitTest::findAt(start.center()),
              findInLobby("StartButton")->gameObject().getComponent<Button>());
    EXPECT_EQ(UiHitTest::findAt(
                  findInLobby("Title")->gameObject().getComponent<RectTransform>()->screenRect().center()),
              nullptr);

    EXPECT_TRUE(UiHitTest::clickAt(start.center()));
    EXPECT_EQ(starts, 1);
    engine.runFrames(2);
    EXPECT_EQ(engine.scenes().sceneByName("Main"), nullptr);
    EXPECT_EQ(engine.scenes().sceneCount(), 1) << "the map stays";
}

// Saved progress in a folder that cannot be written: the lobby still shows it, and says that what
// the player adds now will not be kept.
TEST(MainSceneTest, AStoreThatCannotBeWrittenShowsItsProgressAndANotice) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        testing_support::TempDataFolder data;
        ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Level), 2);
        ka::LocalDatabase::Save(ka::toString(ka::SaveKey::Gold), 174);
        engine::SettingsStore::close();
        if (readOnly) {
            testing_support::WriteProtection::makeReadOnly(data.path());
        }
        {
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
            engine::SettingsStore::close();
        }
        testing_support::WriteProtection::makeWritable(data.path());
    }
}

} // namespace
